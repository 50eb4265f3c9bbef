/*
 * Paints into an image in memory, then converts it to a pixmap.
 */
#include "library/DialogBackground.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

QPixmap DialogBackground(QSize size) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  QLinearGradient shade(0, 0, 0, size.height());
  shade.setColorAt(0.0, QColor(0x00, 0x00, 0x00));
  shade.setColorAt(1.0, QColor(0x10, 0x1a, 0x2a));
  painter.fillRect(picture.rect(), shade);
  painter.setPen(QColor(0x5a, 0x70, 0x88));
  // An outline reaches one pixel past its rectangle's size: 200 by 100 is drawn as 199 by 99 to
  // keep the right and bottom edges inside.
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  painter.end();
  return QPixmap::fromImage(picture);
}
