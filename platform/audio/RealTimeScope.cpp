/*
 * Each thread counts its own nested scopes, starting from none.
 */
#include "platform/audio/RealTimeScope.h"

thread_local int RealTimeScope::depth_ = 0;
