#pragma once
// The saved queue's songs sorted by whether their files are there at the
// restore. The exit writes five lines per song (path, artist, title, length,
// album); a line that names a song starts one, and the lines after it, up to
// four and up to the next line that names a song, belong to it. A song whose
// file is not there (a disk not mounted) waits in the file for a later start.

#include <QStringList>

namespace SavedQueueLines {

struct Sorted {
  int found = 0;    // songs whose file is there
  int missing = 0;  // songs whose file is not
  // The lines of the missing songs, in file order, as read.
  QStringList missingLines;
};

// lines: the file's lines, the empty ones kept (PlaylistLines::ReadWithEmptyLines).
Sorted Sort(const QStringList& lines, const QStringList& rootPaths, const QStringList& rootNames);

}  // namespace SavedQueueLines
