#pragma once
// The fuzz input as a file, for readers that take a path: one folder for the
// whole run, the file rewritten for each input.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

inline QString FuzzFile(const QString& name, const QByteArray& bytes) {
  static QTemporaryDir folder;
  if (!folder.isValid()) std::abort();
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    std::abort();
  return path;
}
