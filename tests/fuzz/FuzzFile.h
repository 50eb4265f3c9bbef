#pragma once
// The fuzz input as a file, for readers that take a path: one folder for the
// whole run, the file rewritten for each input. The folder lies in memory
// (/dev/shm) where there is one, so a busy disk never stalls an input past
// the time-out.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

inline QString FuzzFile(const QString& name, const QByteArray& bytes) {
  static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/qorvane-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/qorvane-fuzz-XXXXXX"));
  if (!folder.isValid()) std::abort();
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    std::abort();
  return path;
}
