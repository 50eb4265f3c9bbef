/*
 * Judges a path twice, by its name before opening and by the descriptor afterwards, as the name
 * may point elsewhere in between. Open makes both checks and hands the descriptor over; Read
 * builds on it, reads on until the file ends or passes the cap, and closes the descriptor itself.
 * A failure comes back as a Result made by failed, so it never carries bytes.
 */
#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace RegularFile {

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

Result failed(Status status, const QString& reason) {
  Result result;
  result.status = status;
  result.reason = reason;
  return result;
}

QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("not a regular file");
}

Result tooLarge(qint64 maxBytes) {
  return failed(Status::TooLarge, QStringLiteral("larger than %1 bytes").arg(maxBytes));
}

}  // namespace

// A file of exactly maxBytes is still accepted. fd and size are set only once every check has
// passed, so after a refusal the caller holds -1 and 0 and has nothing to close.
Result Open(const QString& path, qint64 maxBytes, int& fd, qint64& size) {
  fd = -1;
  size = 0;
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) {
    const int error = errno;
    // ENOTDIR means a parent in the path is no folder, so the file cannot exist either.
    return error == ENOENT || error == ENOTDIR ? failed(Status::Missing, QString())
                                               : failed(Status::Unreadable, errnoText(error));
  }
  if (!S_ISREG(info.st_mode)) return failed(Status::NotRegular, kindOf(info.st_mode));
  if (info.st_size > maxBytes) return tooLarge(maxBytes);
  // Non-blocking: should the name become a pipe between the check and the
  // open, the open still returns, and the check below refuses it.
  const int opened = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (opened < 0) return failed(Status::Unreadable, errnoText(errno));
  if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(opened);
    return failed(Status::NotRegular, kindOf(info.st_mode));
  }
  if (info.st_size > maxBytes) {
    ::close(opened);
    return tooLarge(maxBytes);
  }
  fd = opened;
  size = qint64(info.st_size);
  Result result;
  result.status = Status::Read;
  return result;
}

Result Read(const QString& path, qint64 maxBytes) {
  int fd = -1;
  qint64 size = 0;
  Result result = Open(path, maxBytes, fd, size);
  if (!result.read()) return result;
  // One byte more than the cap tells a file that grew meanwhile.
  result.bytes.resize(qsizetype(size) + 1);
  qint64 filled = 0;
  while (true) {
    // A full buffer does not prove the end of the file. With a size of 100 and a cap of 1000 the
    // buffer has 101 bytes: an unchanged file leaves one free and the next read returns 0. A grown
    // file fills it, and the buffer becomes min(1001, 101 * 2 + 4096) = 1001 bytes; once those are
    // full too, the file is over the cap.
    if (filled == result.bytes.size()) {
      if (filled > maxBytes) break;
      result.bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, filled * 2 + 4096)));
    }
    const ssize_t done = ::read(fd, result.bytes.data() + filled, size_t(result.bytes.size() - filled));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      // Taken before the close, which may overwrite errno.
      const int error = errno;
      ::close(fd);
      return failed(Status::Unreadable, errnoText(error));
    }
    if (done == 0) break;
    filled += done;
  }
  ::close(fd);
  if (filled > maxBytes) return tooLarge(maxBytes);
  result.bytes.truncate(qsizetype(filled));
  return result;
}

bool IsRegular(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString RefusalText(const QString& path, const Result& result) {
  return QStringLiteral("Unable to read <%1>: %2").arg(path, result.reason);
}

}  // namespace RegularFile
