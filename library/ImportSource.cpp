#include "library/ImportSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/FileSizeCaps.h"
#include "platform/text/TextCodec.h"

namespace {

// Why a file of this status is no library to read; "" when it is one.
QString refusalOf(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return QStringLiteral("not a regular file");
  if (info.st_size > FileSizeCaps::kLibrary)
    return QStringLiteral("larger than %1 bytes").arg(FileSizeCaps::kLibrary);
  return {};
}

}  // namespace

ImportSource::ImportSource(const QString& path) : path_(path), file_(path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) readError_ = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  // Refused before any open: a pipe or a device of that name would block the
  // start or never end; a file past the cap is no library this player wrote.
  readError_ = refusalOf(info);
  if (!readError_.isEmpty()) return;
  // Non-blocking, and checked again once open: the name may have changed meanwhile.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    readError_ = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  if (::fstat(fd, &info) != 0) info.st_mode = 0;
  readError_ = refusalOf(info);
  if (readError_.isEmpty() && !file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    readError_ = file_.errorString();
  if (!readError_.isEmpty()) {
    ::close(fd);
    return;
  }
  // Mapped, the file's pages are shared with the page cache instead of
  // copied into fresh memory, which a large library would notice at start.
  const qint64 size = qint64(info.st_size);
  const uchar* mapped = size > 0 ? file_.map(0, size) : nullptr;
  bytes_ = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size))
                  : file_.read(FileSizeCaps::kLibrary);
  text_ = bytes_.startsWith(TextCodec::utf8Bom()) ? QByteArrayView(bytes_).sliced(TextCodec::utf8Bom().size())
                                                  : QByteArrayView(bytes_);
}

ImportSource::~ImportSource() { chunks_.reset(); }

ImportChunks& ImportSource::StartParsing(ImportChunks::Setup setup, int workers) {
  chunks_ = std::make_unique<ImportChunks>(text_, std::move(setup), workers);
  return *chunks_;
}
