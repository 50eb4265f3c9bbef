#include "core/DrawingHelpers.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

#include "core/CappedImage.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

int FindImageEncoder(const QString& mimeType, QByteArray* format) {
  const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
  for (int i = 0; i < types.size(); ++i) {
    if (QString::fromLatin1(types.at(i)) != mimeType) continue;
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types.at(i));
    if (format != nullptr && !formats.isEmpty()) *format = formats.first();
    return i;
  }
  return -1;
}

bool SaveJpegThumbnail(const QString& sourcePath, const QString& targetPath, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  QByteArray format;
  if (FindImageEncoder(QStringLiteral("image/jpeg"), &format) < 0) return false;
  const QImage source = ReadCappedImageFile(sourcePath);
  if (source.isNull()) return false;
  const QImage thumbnail = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  if (!buffer.open(QIODevice::WriteOnly) || !thumbnail.save(&buffer, format.constData())) return false;
  // A failed save leaves no half picture behind, and an older one stays.
  QString reason;
  if (SavedFile::Save(targetPath, jpeg, &reason)) return true;
  Log::error(SavedFile::FailureText(targetPath, reason));
  return false;
}

std::array<QRectF, 4> RoundRectArcBoxes(int diameter, const QRect& rect) {
  int w = rect.width();
  int h = rect.height();
  int d = diameter;
  if (d > w) d = w;
  if (d > h) d = h;
  std::array<QRectF, 4> boxes;
  QRectF box(rect.x(), rect.y(), d, d);
  boxes[0] = box;
  if (d == 20) {
    box.setSize(QSizeF(21, 21));
    --w;
    --h;
  }
  box.translate(w - d - 1, 0);
  boxes[1] = box;
  box.translate(0, h - d - 1);
  boxes[2] = box;
  box.translate(-(w - d - 1), 0);
  boxes[3] = box;
  return boxes;
}

void MakeRoundRectPath(QPainterPath& path, int diameter, const QRect& rect) {
  const std::array<QRectF, 4> boxes = RoundRectArcBoxes(diameter, rect);
  // Clockwise start angles 180, 270, 0 and 90, each sweeping a clockwise quarter;
  // Qt counts counter-clockwise, hence the signs.
  constexpr qreal kStart[4] = {180, 270, 0, 90};
  path = QPainterPath();
  path.setFillRule(Qt::OddEvenFill);
  path.arcMoveTo(boxes[0], -kStart[0]);
  for (int i = 0; i < 4; ++i) path.arcTo(boxes[i], -kStart[i], -90);
  path.closeSubpath();
}

void DrawRoundRect(QPainter& painter, const QBrush& brush, qreal penWidth, const QRect& rect, QRgb penColour,
                   int radius) {
  QPainterPath path;
  MakeRoundRectPath(path, 2 * radius, rect);
  painter.fillPath(path, brush);
  QPen pen(QColor::fromRgba(penColour));
  pen.setWidthF(penWidth);
  painter.strokePath(path, pen);
}

QImage NewTransparentPicture(int width, int height) {
  QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  return picture;
}

void SetSmoothDrawing(QPainter& graphics) {
  graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
  graphics.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
}

void BlitBitmapToDC(int x, int y, int width, int height, const QImage& image, QPainter& target) {
  const int w = std::min(width, image.width());
  const int h = std::min(height, image.height());
  if (w <= 0 || h <= 0) return;
  const QPainter::CompositionMode previous = target.compositionMode();
  target.setCompositionMode(QPainter::CompositionMode_Source);
  target.drawImage(QPoint(x, y), image, QRect(0, 0, w, h));
  target.setCompositionMode(previous);
}

void DrawOutlinedText(QPainter& painter, const QString& text, const QBrush& fill, int glowSize,
                      QRgb glowColour, const QFont& font, Qt::Alignment alignment, const QRectF& layout) {
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);

  const QFontMetricsF metrics(font);
  const qreal width = metrics.horizontalAdvance(text);
  qreal x = layout.left();
  if (alignment & Qt::AlignHCenter) {
    x = layout.left() + (layout.width() - width) / 2;
  } else if (alignment & Qt::AlignRight) {
    x = layout.right() - width;
  }
  qreal baseline = layout.top() + metrics.ascent();
  if (alignment & Qt::AlignVCenter) {
    baseline = layout.top() + (layout.height() - metrics.height()) / 2 + metrics.ascent();
  } else if (alignment & Qt::AlignBottom) {
    baseline = layout.bottom() - metrics.descent();
  }
  QPainterPath path;
  path.addText(QPointF(x, baseline), font, text);

  QPen pen(QColor::fromRgba(glowColour));
  pen.setJoinStyle(Qt::RoundJoin);
  for (int i = 1; i < glowSize; ++i) {
    pen.setWidth(i);
    painter.strokePath(path, pen);
  }
  painter.fillPath(path, fill);
}
