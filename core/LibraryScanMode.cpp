/*
 * Defines the one shared scan state, which starts at 0.
 */
#include "core/LibraryScanMode.h"

std::atomic<int> LibraryScanMode{0};
