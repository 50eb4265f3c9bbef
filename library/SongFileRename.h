#pragma once
// Gives a song's file a new name in its own folder. The karaoke graphics,
// song cover and thumbnail found beside it (in any case) take the same new
// name with their own endings, so the song keeps them.

#include <QString>

class TSong;

// Renames the song's file to newName, a bare file name, and its companions
// with it; the song then holds the new path. Refused (logged, false, nothing
// moved): an empty or blank name, "." and "..", a name holding "/" or "\",
// and any target that is taken, also in another case. A move that fails on
// the way puts back the files already moved. The song's own name again is
// nothing to do and counts as done (true).
bool RenameSongFile(TSong& song, const QString& newName);
