#include "library/ImportSource.h"

#include <unistd.h>

#include "core/FileSizeCaps.h"
#include "platform/files/RegularFile.h"
#include "platform/text/TextCodec.h"

ImportSource::ImportSource(const QString& path) : path_(path), file_(path) {
  // A pipe or a device of that name would block the start or never end; a
  // file past the cap is no library this player wrote. A missing file is no error.
  int fd = -1;
  qint64 size = 0;
  const RegularFile::Result opened = RegularFile::Open(path, FileSizeCaps::kLibrary, fd, size);
  if (!opened.read()) {
    readError_ = opened.reason;
    return;
  }
  if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    readError_ = file_.errorString();
    ::close(fd);
    return;
  }
  // Mapped, the file's pages are shared with the page cache instead of
  // copied into fresh memory, which a large library would notice at start.
  // Read, it takes what the file holds: a read of the cap would reserve the
  // cap's bytes first, even for an empty file.
  const uchar* mapped = size > 0 ? file_.map(0, size) : nullptr;
  bytes_ = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size))
                  : file_.read(size);
  text_ = bytes_.startsWith(TextCodec::utf8Bom()) ? QByteArrayView(bytes_).sliced(TextCodec::utf8Bom().size())
                                                  : QByteArrayView(bytes_);
}

ImportSource::~ImportSource() { chunks_.reset(); }

ImportChunks& ImportSource::StartParsing(ImportChunks::Setup setup, int workers) {
  chunks_ = std::make_unique<ImportChunks>(text_, std::move(setup), workers);
  return *chunks_;
}
