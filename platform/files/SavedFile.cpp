/*
 * Replaces a file by writing a temporary one in the same folder, syncing it and renaming it over
 * the target, so a reader of the name finds either the old bytes or the new. Save wraps the inner
 * save, which does the work and gives the reason; Save then prints that reason and passes it on.
 * The steps run in a fixed order, and the first error stops those after it, except the close.
 */
#include "platform/files/SavedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace SavedFile {

namespace {

// Negative means no limit; writeAll looks at it again before each write.
std::atomic<qint64> failAfterBytes{-1};

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The folder's entry for the rename reaches the disk too.
void syncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Not reported: the rename is already done by now, so the new file is in place either way.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes every byte; the errno of the first failure otherwise.
int writeAll(int fd, const char* data, qint64 size) {
  qint64 written = 0;
  while (written < size) {
    qint64 chunk = size - written;
    const qint64 limit = failAfterBytes.load();
    if (limit >= 0) {
      // With a limit of 10 and 25 bytes to save, the first write is cut to 10 bytes at most, and
      // once 10 are written the save fails here. Data no longer than the limit is saved as usual.
      if (written >= limit) return ENOSPC;
      chunk = std::min(chunk, limit - written);
    }
    const ssize_t done = ::write(fd, data + written, size_t(chunk));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    // Taken as a full disk, since trying again without progress could loop forever.
    if (done == 0) return ENOSPC;
    written += done;
  }
  return 0;
}

bool save(const QString& path, const QByteArray& bytes, QString* reason, unsigned mode) {
  const auto fail = [reason](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  const QFileInfo target(path);
  const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
  const QByteArray folderName = QFile::encodeName(target.absolutePath());
  struct stat existing {};
  mode_t fileMode = mode == kKeepMode ? 0644 : mode_t(mode);
  if (::stat(targetName.constData(), &existing) == 0) {
    // Only a regular file is ever replaced: a folder, a pipe or a device of
    // that name belongs to someone else.
    if (!S_ISREG(existing.st_mode)) return fail(QStringLiteral("not a regular file"));
    // A file made read-only is the user's say that it stays as it is.
    if (::access(targetName.constData(), W_OK) != 0) return fail(errnoText(errno));
    // The mask keeps the set-user, set-group and sticky bits along with the nine permission bits.
    if (mode == kKeepMode) fileMode = existing.st_mode & 07777;
  }
  QByteArray temporary = folderName + '/' + '.' + QFile::encodeName(target.fileName()) + ".XXXXXX";
  // mkostemp writes the name it chose into temporary, which the rename and the unlink below rely
  // on. The file starts out as 0600, so its bytes stay private until fchmod sets the final mode.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail(errnoText(errno));
  int error = writeAll(fd, bytes.constData(), bytes.size());
  if (error == 0 && ::fchmod(fd, fileMode) != 0) error = errno;
  // The bytes must be on the disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // The descriptor is closed even after an error, but a failing close does not hide the earlier
  // one.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.constData(), targetName.constData()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.constData());
    return fail(errnoText(error));
  }
  syncFolder(folderName);
  return true;
}

}  // namespace

bool Save(const QString& path, const QByteArray& bytes, QString* reason, unsigned mode) {
  QString why;
  if (save(path, bytes, &why, mode)) return true;
  SayNotSaved(path, why);
  if (reason) *reason = why;
  return false;
}

void SayNotSaved(const QString& path, const QString& reason) {
  const QByteArray line =
      QStringLiteral("The Qorvane: %1 was not saved: %2\n").arg(path, reason).toLocal8Bit();
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fflush(stderr);
}

QString FailureText(const QString& path, const QString& reason) {
  return QStringLiteral("Unable to save <%1>: %2").arg(path, reason);
}

void FailAfterBytesForTest(qint64 bytes) { failAfterBytes.store(bytes); }

}  // namespace SavedFile
