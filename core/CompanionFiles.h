#pragma once
// Finds the files users drop beside their songs (covers, karaoke graphics)
// whatever the case of their names: "Folder.JPG" counts as "folder.jpg". File
// names are otherwise compared case-sensitively, so the exact name is tried
// first; the other spellings come from the folder's shared listing
// (CompanionFolderCache), so a folder is listed once for all its songs.
//
// Only regular files are found: a pipe, device, socket or folder under a
// companion's name would block or never end when read, so it is passed over,
// with a log line the first time.

#include <QString>

class TCompanionFiles {
 public:
  // The folder the companions are looked for in.
  explicit TCompanionFiles(QString folder);

  // The path of the regular file in the folder whose name equals name
  // ignoring case (the exact spelling preferred), or "" when there is none.
  QString Find(const QString& name) const;

 private:
  QString pathOf(const QString& name) const;

  QString folder_;
};

// The path of the companion file at path (exact, else the same name in another
// case in the same folder), or "" when there is none.
QString FindCompanionFile(const QString& path);
