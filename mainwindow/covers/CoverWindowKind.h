#pragma once
// The two cover windows: the browse cover follows the song list's choice, the
// now-playing cover the song that plays.

enum class CoverWindowKind { Browse = 0, NowPlaying = 1 };
