#pragma once
// Gives a song's file a new name in its own folder. The karaoke graphics,
// song cover and thumbnail found beside it (in any case) take the same new
// name with their own endings, so the song keeps them.

#include <QString>

class TSong;

// Why a rename was refused, for the dialog to tell the user.
struct RenameRefusal {
  enum class Cause { None, EmptyName, NotAFileName, NameTaken, MoveFailed };
  Cause cause = Cause::None;
  // NameTaken: the file name that is taken; MoveFailed: the system's error text.
  QString detail;
};

// Renames the song's file to newName, a bare file name, and its companions
// with it; the song then holds the new path. Refused (logged, false, nothing
// moved): an empty or blank name, "." and "..", a name holding "/" or "\",
// and any target that is taken, also in another case. A move that fails on
// the way puts back the files already moved. The song's own name again is
// nothing to do and counts as done (true). A refusal fills refusal when given.
bool RenameSongFile(TSong& song, const QString& newName, RenameRefusal* refusal = nullptr);
