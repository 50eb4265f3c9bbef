/*
 * Brings a default file or folder from the installation's configuration folder into the data
 * folder. Unless forced, a copy already there ends the call before the source is looked at.
 * Otherwise the source must exist and be of the wanted kind; then one of two helpers copies it,
 * stopping at the first failure, which the caller logs.
 */
#include "core/CopyConfigurationFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"

namespace {

// Replaces the target: a copy never fails because an older copy is in the way.
bool copyReplacing(const QString& source, const QString& target) {
  // QFile::copy refuses to overwrite, so an older target has to go first.
  if (QFileInfo::exists(target) && !QFile::remove(target)) return false;
  return QFile::copy(source, target);
}

// The folder lands inside targetParent under its own name, merged with what
// is already there.
bool copyFolderInto(const QString& source, const QString& targetParent) {
  const QDir sourceDir(source);
  const QString target = QDir(targetParent).filePath(sourceDir.dirName());
  if (!QDir().mkpath(target)) return false;
  QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // The path below the source folder is kept: entry a/b.txt of a folder skins lands at
    // skins/a/b.txt under targetParent.
    const QString destination = QDir(target).filePath(sourceDir.relativeFilePath(path));
    if (it.fileInfo().isDir()) {
      // mkpath also succeeds on a folder that exists, and files make their own parent, so the
      // iterator's order does not matter.
      if (!QDir().mkpath(destination)) return false;
    } else if (!QDir().mkpath(QFileInfo(destination).path()) || !copyReplacing(path, destination)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void CopyConfigurationFile(const QString& name, bool isDirectory, bool force) {
  const QString target = QDir(DATADIR).filePath(name);
  const QFileInfo targetInfo(target);
  // Only an entry of the wanted kind counts as a copy to keep.
  if (!force && targetInfo.exists() && targetInfo.isDir() == isDirectory) return;

  const QString kind = isDirectory ? QStringLiteral("dir") : QStringLiteral("file");
  const QString source = QDir(APPDIR).filePath(QStringLiteral("configuration/") + name);
  const QFileInfo sourceInfo(source);
  if (!sourceInfo.exists() || sourceInfo.isDir() != isDirectory) {
    Log::error(
        QStringLiteral("ERROR: Configuration %1 <%2> not found in installation folder").arg(kind, name));
    return;
  }
  Log::message(QStringLiteral("Copying configuration %1 <%2> from installation folder").arg(kind, name));
  const bool copied = isDirectory ? copyFolderInto(source, DATADIR) : copyReplacing(source, target);
  if (!copied) {
    Log::error(QStringLiteral("ERROR: Unable to copy configuration %1 <%2> from installation folder")
                   .arg(kind, name));
  }
}
