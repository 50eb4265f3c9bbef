#pragma once
// What a folder copy tells as it goes, on the thread that runs it.

#include <QString>

class FolderCopyProgress {
 public:
  virtual ~FolderCopyProgress() = default;
  // The copy takes up the file of that name (its file name alone).
  virtual void FileStarted(const QString& fileName) = 0;
};
