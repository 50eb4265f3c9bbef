/*
 * Defines the single lock shared by all users of TagLib.
 */
#include "platform/tags/TagLibMutex.h"

std::shared_mutex TagLibMutex;
