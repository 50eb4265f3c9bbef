#include "library/playlistmanager/FolderCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <limits>

#include "library/FileMove.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"

namespace FolderCopy {

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

struct FileOutcome {
  enum Kind { Copied, AlreadyThere, PassedOver, Failed };
  Kind kind;
  // Why a write or the rename failed, for the observer and the log.
  QString reason;
};

// Opens a song's file for reading; a file that is gone or is no regular file is logged.
bool OpenSource(const QString& path, QFile& source) {
  int fd = -1;
  qint64 size = 0;
  const RegularFile::Result opened = RegularFile::Open(path, std::numeric_limits<qint64>::max(), fd, size);
  if (!opened.read()) {
    Log::error(opened.status == RegularFile::Status::Missing
                   ? QStringLiteral("Copy to device: <%1> not found").arg(path)
                   : RegularFile::RefusalText(path, opened));
    return false;
  }
  if (!source.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    Log::error(QStringLiteral("Unable to read <%1>: %2").arg(path, source.errorString()));
    return false;
  }
  return true;
}

// A short write leaves the reason unsaid: the next write meets the error and names it.
bool WriteAll(QFile& target, const char* data, qint64 size) {
  while (size > 0) {
    const qint64 written = target.write(data, size);
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

FileOutcome Failure(const QString& temporary, const QString& reason) {
  QFile::remove(temporary);
  return {FileOutcome::Failed, reason};
}

// Fills the temporary file from source: an empty reason when it is whole and on the device.
QString WriteTemporary(QFile& source, const QString& sourcePath, QFile& target, bool& sourceFailed) {
  QByteArray buffer(kChunkBytes, Qt::Uninitialized);
  while (true) {
    const qint64 got = source.read(buffer.data(), kChunkBytes);
    if (got < 0) {
      sourceFailed = true;
      return QStringLiteral("Unable to read <%1>: %2").arg(sourcePath, source.errorString());
    }
    if (got == 0) break;
    if (!WriteAll(target, buffer.constData(), got)) return target.errorString();
  }
  // A stick pulled out now fails here rather than after the file took its name. A player mounted
  // through a user-space file system may have no sync at all: that is no failure.
  if (::fsync(target.handle()) != 0 && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
    return errnoText(errno);
  target.close();
  if (target.error() != QFileDevice::NoError) return target.errorString();
  return QString();
}

FileOutcome CopyOne(const QString& sourcePath, const QString& destination) {
  QFile source;
  if (!OpenSource(sourcePath, source)) return {FileOutcome::PassedOver, QString()};
  const QFileInfo place(destination);
  const QString temporary = place.dir().filePath(TemporaryNameOf(place.fileName()));
  // What a copy that was cut off left under the temporary name is ours to replace.
  if (QFileInfo(temporary).isFile()) QFile::remove(temporary);
  // O_EXCL: whatever else holds the temporary name is not ours to write through.
  const int fd =
      ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    // A FAT stick takes no "?" or ":" in a name, and no file system a name too long: that song
    // stays behind, the others still go.
    if (error == EINVAL || error == ENAMETOOLONG || error == EILSEQ) {
      Log::error(QStringLiteral("Copy to device: the device takes no file named <%1>: %2")
                     .arg(temporary, errnoText(error)));
      return {FileOutcome::PassedOver, QString()};
    }
    return {FileOutcome::Failed, errnoText(error)};
  }
  QFile target;
  if (!target.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return Failure(temporary, target.errorString());
  }
  bool sourceFailed = false;
  const QString reason = WriteTemporary(source, sourcePath, target, sourceFailed);
  if (sourceFailed) {
    // The device is fine: this song is passed over like a missing one.
    target.close();
    QFile::remove(temporary);
    Log::error(reason);
    return {FileOutcome::PassedOver, QString()};
  }
  if (!reason.isEmpty()) return Failure(temporary, reason);
  const int moved = FileMove::MoveFile(temporary, destination);
  // Another program put a file of that name there meanwhile: it is kept as any other.
  if (moved == EEXIST) {
    QFile::remove(temporary);
    return {FileOutcome::AlreadyThere, QString()};
  }
  if (moved != 0) return Failure(temporary, errnoText(moved));
  return {FileOutcome::Copied, QString()};
}

}  // namespace

QString TemporaryNameOf(const QString& fileName) {
  return QLatin1Char('.') + fileName + QStringLiteral(".part");
}

QString DestinationOf(const QString& folder, const QString& file) {
  const QString name = QFileInfo(file).fileName();
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

DeviceCopyResult Run(const QStringList& files, const QString& folder, FolderCopyProgress& progress,
                     const std::atomic<bool>& cancel) {
  DeviceCopyResult result;
  // Never made: a stick that was pulled out leaves its empty mount point, and the songs would fill the
  // system's own disk instead.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    result.error = QStringLiteral("Unable to copy to %1: the folder is not there").arg(folder);
    Log::error(result.error);
    return result;
  }
  for (const QString& path : files) {
    if (cancel) break;
    if (path.isEmpty()) continue;  // a streamed song has no file
    const QString name = QFileInfo(path).fileName();
    progress.FileStarted(name);
    const QString destination = DestinationOf(folder, path);
    if (QFileInfo::exists(destination)) {
      ++result.skipped;
      continue;
    }
    const FileOutcome outcome = CopyOne(path, destination);
    if (outcome.kind == FileOutcome::Copied) ++result.copied;
    if (outcome.kind == FileOutcome::AlreadyThere) ++result.skipped;
    if (outcome.kind == FileOutcome::Failed) {
      result.error = QStringLiteral("Unable to copy %1: %2").arg(name, outcome.reason);
      Log::error(QStringLiteral("Copy to device: unable to write <%1>: %2").arg(destination, outcome.reason));
      break;
    }
  }
  // The window that started the copy logs how it ended.
  result.cancelled = cancel;
  return result;
}

}  // namespace FolderCopy
