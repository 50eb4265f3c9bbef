#include "core/CappedImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "core/FileSizeCaps.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"

QImage ReadCappedImage(QImageReader& reader, const QString& what) {
  const QSize declared = reader.size();
  if (declared.isValid() && (declared.width() > kMaxCoverSide || declared.height() > kMaxCoverSide)) {
    // Only JPEG decodes a half, quarter or eighth of its size directly; every
    // other format (PNG included, whose scaled read still inflates and
    // averages every pixel, near a second for 5500 x 5500) is refused.
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "jpg") {
      Log::error(QStringLiteral("Picture too large, ignored <%1>: %2 x %3 pixels")
                     .arg(what)
                     .arg(declared.width())
                     .arg(declared.height()));
      return {};
    }
    // Halved until it fits: any other size would first decode the whole picture.
    QSize wanted = declared;
    while (wanted.width() > kMaxCoverSide || wanted.height() > kMaxCoverSide) {
      wanted = QSize(std::max(1, wanted.width() / 2), std::max(1, wanted.height() / 2));
    }
    reader.setScaledSize(wanted);
  }
  return reader.read();
}

QImage ReadCappedImageFile(const QString& path, const char* format) {
  const RegularFile::Result file = RegularFile::Read(path, FileSizeCaps::kPicture);
  if (!file.read()) {
    if (file.refused()) Log::error(RegularFile::RefusalText(path, file));
    return {};
  }
  QBuffer device;
  device.setData(file.bytes);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, format);
  return ReadCappedImage(reader, path);
}
