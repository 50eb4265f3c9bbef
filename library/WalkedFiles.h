#pragma once
// Told of each media file a folder walk finds, on the walking thread.

#include <QString>
#include <QStringView>

class WalkedFiles {
 public:
  virtual ~WalkedFiles() = default;
  // folder is the file's folder ending with "/"; name is valid during the call only.
  virtual void Found(const QString& root, const QString& folder, QStringView name) = 0;
};
