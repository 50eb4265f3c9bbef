#pragma once
// TagLibMutex guards TagLib for the whole process. TagLib reads distinct files
// safely side by side, so reads hold it shared and the scan's tag readers run
// together; writes (tags, rating, cover) hold it exclusively, so no read ever
// sees a file half written and no two writes meet. TagFile takes the right
// side for its whole life. It is not re-entrant: a thread holding a TagFile
// opens no second one.
//
// Lock order: a thread that also holds the cover cache's lock must have taken
// that lock first and TagLibMutex second, never the other way round.

#include <shared_mutex>

extern std::shared_mutex TagLibMutex;
