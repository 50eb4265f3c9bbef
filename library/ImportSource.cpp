#include "library/ImportSource.h"

#include "platform/text/TextCodec.h"

ImportSource::ImportSource(const QString& path) : path_(path), file_(path) {
  if (!file_.exists()) return;
  if (!file_.open(QIODevice::ReadOnly)) {
    readError_ = file_.errorString();
    return;
  }
  // Mapped, the file's pages are shared with the page cache instead of
  // copied into fresh memory, which a large library would notice at start.
  const uchar* mapped = file_.size() > 0 ? file_.map(0, file_.size()) : nullptr;
  bytes_ = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file_.size()))
                  : file_.readAll();
  text_ = bytes_.startsWith(TextCodec::utf8Bom()) ? QByteArrayView(bytes_).sliced(TextCodec::utf8Bom().size())
                                                  : QByteArrayView(bytes_);
}

ImportSource::~ImportSource() { chunks_.reset(); }

ImportChunks& ImportSource::StartParsing(ImportChunks::Setup setup, int workers) {
  chunks_ = std::make_unique<ImportChunks>(text_, std::move(setup), workers);
  return *chunks_;
}
