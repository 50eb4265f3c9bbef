#pragma once
// Finds the files users drop beside their songs (covers, karaoke graphics)
// whatever the case of their names: "Folder.JPG" counts as "folder.jpg". File
// names are otherwise compared case-sensitively, so the exact name is tried
// first and the folder is listed only when that fails, at most once per finder.

#include <QHash>
#include <QString>

class TCompanionFiles {
 public:
  // The folder the companions are looked for in.
  explicit TCompanionFiles(QString folder);

  // The path of the file in the folder whose name equals name ignoring case
  // (the exact spelling preferred), or "" when there is none.
  QString Find(const QString& name);

 private:
  QString folder_;
  bool listed_ = false;
  QHash<QString, QString> byFoldedName_;
};

// The path of the companion file at path (exact, else the same name in another
// case in the same folder), or "" when there is none.
QString FindCompanionFile(const QString& path);
