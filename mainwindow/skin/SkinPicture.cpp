#include "mainwindow/skin/SkinPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "core/CappedImage.h"
#include "platform/log/Log.h"

namespace {

bool exceeds(QSize picture, QSize bound) {
  return picture.width() > bound.width() || picture.height() > bound.height();
}

QString sizeText(QSize size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }

}  // namespace

QSize FitInside(QSize picture, QSize bound) {
  if (!exceeds(picture, bound)) return picture;
  const QSize fitted = picture.scaled(bound, Qt::KeepAspectRatio);
  return QSize(std::max(1, fitted.width()), std::max(1, fitted.height()));
}

QImage DecodeSkinPicture(const QByteArray& bytes, const char* format, QSize bound, const QString& name) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // The cap's JPEG test knows the format's names in lower case only.
  QImageReader reader(&buffer, QByteArray(format).toLower());
  const QSize declared = reader.size();
  const bool tooLarge = declared.isValid() && exceeds(declared, bound);
  const QSize fitted = tooLarge ? FitInside(declared, bound) : declared;
  if (tooLarge) reader.setScaledSize(fitted);
  QImage image = ReadCappedImage(reader, name);
  if (tooLarge && !image.isNull()) {
    Log::message(QStringLiteral("Skin picture <%1>: %2 pixels scaled down to %3 to fit the screen")
                     .arg(name, sizeText(declared), sizeText(fitted)));
  }
  // A JPEG beyond the cover cap is decoded at a half, quarter or eighth of
  // its size, which may still be larger than the screen.
  if (!image.isNull() && exceeds(image.size(), bound)) {
    image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}
