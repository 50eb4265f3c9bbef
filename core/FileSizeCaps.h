#pragma once
// The largest file of each kind the player reads. Anyone may put a file in its
// way (the data folder, a skin, a library folder); one over its cap is refused
// with a log line and left as it is, so no reader allocates without bound.

#include <QtGlobal>

namespace FileSizeCaps {

inline constexpr qint64 kKiB = 1024;
inline constexpr qint64 kMiB = 1024 * kKiB;

// TheQorvane.ini: a few hundred keys, each at most a few lines of text.
inline constexpr qint64 kSettings = 8 * kMiB;
// A language file: some two thousand texts with their translations.
inline constexpr qint64 kLanguage = 4 * kMiB;
// A skin's layout (positions) file: a few hundred rectangles.
inline constexpr qint64 kSkinLayout = 2 * kMiB;
// A skin's font file: a few dozen font specifications.
inline constexpr qint64 kFontFile = 256 * kKiB;
// usage.db and duration.db: a line of at most a path and a number for each of
// a million songs.
inline constexpr qint64 kSongCounts = 512 * kMiB;
// Library.db: ten fields a song for a million songs.
inline constexpr qint64 kLibrary = 2048 * kMiB;
// Playlists and the saved queue.
inline constexpr qint64 kPlaylist = 64 * kMiB;
// A touch keyboard layout: at most 500 keys of some fifteen short lines each.
inline constexpr qint64 kTouchKeyboardLayout = 1 * kMiB;
// The radio station lists.
inline constexpr qint64 kRadioStations = 16 * kMiB;
// A picture file (a folder cover, a skin bitmap): a camera's JPEG fits.
inline constexpr qint64 kPicture = 32 * kMiB;
// A song's CD+G karaoke graphics: 7,200 bytes a second, so over two hours.
inline constexpr qint64 kKaraokeGraphics = 64 * kMiB;

}  // namespace FileSizeCaps
