#pragma once
// The global scan state: 0 no folder scan runs, 1 a rebuild, 2 a refresh.
// While it is not 0 the list controls ignore mouse input, and root commands,
// keyboard commands, random picks and the random-playlist reload wait or refuse.
// Set on the GUI thread by the folder scan; read anywhere.

#include <atomic>

extern std::atomic<int> LibraryScanMode;
