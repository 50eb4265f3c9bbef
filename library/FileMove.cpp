#include "library/FileMove.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace FileMove {

namespace {
// A rename that refuses to replace an existing target, also when one appears
// after the caller's check. File systems without that flag get link + unlink,
// which refuses an existing target the same way.
int systemRename(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) != 0) return -1;
  return ::unlink(from);
}
RenameFn renameStep = &systemRename;

// Compares the copy with its source byte for byte.
bool sameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  if (fa.size() != fb.size()) return false;
  constexpr qint64 kChunk = 1 << 20;
  while (!fa.atEnd()) {
    if (fa.read(kChunk) != fb.read(kChunk)) return false;
  }
  return true;
}
}  // namespace

void SetRenameForTest(RenameFn rename) { renameStep = rename ? rename : &systemRename; }

int CopyFile(const QString& from, const QString& to) {
  if (QFileInfo::exists(to)) return EEXIST;
  if (!QFileInfo(from).isFile()) return ENOENT;
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return EACCES;
  // O_EXCL: a file that appears meanwhile is not replaced either.
  const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return errno;
  QFile target;
  if (!target.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return EIO;
  }
  constexpr qint64 kChunk = 1 << 20;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    // A source that cannot be read to its end leaves no half copy behind.
    const bool readFailed = chunk.isEmpty() && source.error() != QFileDevice::NoError;
    if (readFailed || target.write(chunk) != chunk.size()) {
      target.close();
      QFile::remove(to);
      return readFailed ? EIO : ENOSPC;
    }
    if (chunk.isEmpty()) break;  // a file that shrank meanwhile: the move's check compares
  }
  if (!target.flush() || ::fsync(target.handle()) != 0) {
    target.close();
    QFile::remove(to);
    return EIO;
  }
  target.close();
  QFile::setPermissions(to, source.permissions());
  return 0;
}

int MoveFile(const QString& from, const QString& to) {
  if (!QFileInfo(from).isFile()) return ENOENT;
  if (QFileInfo::exists(to)) return EEXIST;
  if (renameStep(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return 0;
  const int error = errno;
  if (error != EXDEV) return error;
  if (const int copyError = CopyFile(from, to); copyError != 0) return copyError;
  if (!sameContent(from, to)) {
    QFile::remove(to);
    return EIO;
  }
  if (!QFile::remove(from)) {
    // The source must stay the only copy when it cannot be removed.
    QFile::remove(to);
    return EACCES;
  }
  return 0;
}

}  // namespace FileMove
