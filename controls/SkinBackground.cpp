/*
 * Draws the background from a stretched copy, which SetPicture discards and Paint rebuilds when it
 * is missing or of another size.
 */
#include "controls/SkinBackground.h"

#include <QPainter>

void SkinBackground::SetPicture(const QImage& picture) {
  picture_ = picture;
  hasPicture_ = true;
  cached_ = QImage();
}

void SkinBackground::Paint(QPainter& painter, QSize client, const QColor& windowColor) {
  if (!hasPicture_ || client.isEmpty()) return;
  if (cached_.isNull() || cached_.size() != client) {
    // A picture that was set but is null gives a plain windowColor fill, cached like a stretched
    // one.
    if (picture_.isNull()) {
      cached_ = QImage(client, QImage::Format_RGB32);
      cached_.fill(windowColor);
    } else {
      // Scaled in a format the painter draws without converting again.
      const QImage source = picture_.convertToFormat(
          picture_.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
      cached_ = source.scaled(client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  painter.drawImage(0, 0, cached_);
}
