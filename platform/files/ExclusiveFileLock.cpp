#include "platform/files/ExclusiveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>

namespace {
// How often a waiting lock looks again whether its holder let go.
constexpr int kRetryMs = 10;
// Files removed under a lock just taken, in a row, before giving up: others
// taking and letting go in a tight loop, never a real start.
constexpr int kReplacedFileAttempts = 100;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}  // namespace

ExclusiveFileLock::ExclusiveFileLock(QString path) : path_(std::move(path)) {}

ExclusiveFileLock::~ExclusiveFileLock() { Unlock(); }

ExclusiveFileLock::Result ExclusiveFileLock::TryLock(int waitMs) {
  if (IsLocked()) return Result::Acquired;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const Result result = tryOnce();
    if (result != Result::HeldByOther || waited.elapsed() >= waitMs) return result;
    QThread::msleep(kRetryMs);
  }
}

ExclusiveFileLock::Result ExclusiveFileLock::tryOnce() {
  const QByteArray name = QFile::encodeName(path_);
  // A holder that lets go removes the file: a lock taken on a file already removed, or replaced
  // by a new one since, locks nobody out, so that is tried again on the file now there.
  for (int attempt = 0; attempt < kReplacedFileAttempts; ++attempt) {
    // Non-blocking: a pipe of that name must not hold the start up.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return Result::Unavailable;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      return error == EWOULDBLOCK ? Result::HeldByOther : Result::Unavailable;
    }
    struct stat named {};
    if (::stat(name.constData(), &named) == 0 && sameFile(opened, named)) {
      fd_ = fd;
      return Result::Acquired;
    }
    ::close(fd);
  }
  return Result::Unavailable;
}

void ExclusiveFileLock::Unlock() {
  if (fd_ < 0) return;
  // Removed while still held, so no one takes a lock on a file that is on its way out.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
  fd_ = -1;
}
