#pragma once
// TagLibMutex serialises every TagLib call in the process. TagLib's C binding
// keeps one process-wide list of the strings it hands out (emptied by
// taglib_tag_free_strings) and TagLib itself is not thread-safe, while the UI
// thread reads and writes tags and the cover-preloading thread reads embedded
// covers. TagFile takes it for its whole life; callers that need several files
// or other state read under the same lock take it around the lot (it is
// re-entrant).
//
// Lock order: a thread that also holds the cover cache's lock must have taken
// that lock first and TagLibMutex second, never the other way round.

#include <mutex>

extern std::recursive_mutex TagLibMutex;
