// Fuzz target for the video header reader: the bytes as a whole file, read
// straight from memory so every run costs no file.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "videoheaders/VideoHeaderReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return 0;
  VideoHeaderReader().Read(buffer);
  return 0;
}
