#pragma once
// Told of each media file a folder walk finds, on the walking thread.

#include <QString>
#include <QStringView>

class WalkedFiles {
 public:
  virtual ~WalkedFiles() = default;
  // Told once, before the first file is found, when the first root is listed
  // and, for a walk that lists each folder once, its tree is being listed on
  // other threads: what the listener needs before its first file is done here,
  // beside that listing.
  virtual void BeforeFirstFile() {}
  // folder is the file's folder ending with "/"; name is valid during the call only.
  virtual void Found(const QString& root, const QString& folder, QStringView name) = 0;
};
