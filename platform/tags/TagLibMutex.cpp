#include "platform/tags/TagLibMutex.h"

std::recursive_mutex TagLibMutex;
