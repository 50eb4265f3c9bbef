#include "core/DrawingHelpers.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>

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

namespace {

// Whether the painter puts a user pixel on a whole device pixel, unscaled and opaque, on the
// raster engine: then a layer drawn apart and laid over lands on the same pixels.
bool paintsWholePixels(const QPainter& painter) {
  const QTransform device = painter.deviceTransform();
  return painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster &&
         device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
         device.dy() == std::floor(device.dy()) && painter.opacity() == 1.0;
}

// Exactly the same point and kind: Element's own == forgives small differences, and those may
// change a pixel.
bool sameElement(const QPainterPath::Element& a, const QPainterPath::Element& b) {
  return a.type == b.type && a.x == b.x && a.y == b.y;
}

bool startsSubpath(const QPainterPath& path, int i) {
  return path.elementAt(i).type == QPainterPath::MoveToElement;
}

// The end of the subpath that starts at first.
int subpathEnd(const QPainterPath& path, int first) {
  int end = first + 1;
  while (end < path.elementCount() && !startsSubpath(path, end)) ++end;
  return end;
}

// The rectangle of the points of elements [first, end): a curve lies within its control points.
QRectF pointsRect(const QPainterPath& path, int first, int end) {
  if (first >= end) return {};
  qreal left = path.elementAt(first).x, right = left, top = path.elementAt(first).y, bottom = top;
  for (int i = first + 1; i < end; ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    left = std::min(left, e.x);
    right = std::max(right, e.x);
    top = std::min(top, e.y);
    bottom = std::max(bottom, e.y);
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Adds the elements [first, end) of path to out as they stand.
void appendElements(const QPainterPath& path, int first, int end, QPainterPath& out) {
  for (int i = first; i < end; ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.type == QPainterPath::MoveToElement) {
      out.moveTo(e.x, e.y);
    } else if (e.type == QPainterPath::LineToElement) {
      out.lineTo(e.x, e.y);
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < end) {
      const QPainterPath::Element& c2 = path.elementAt(i + 1);
      const QPainterPath::Element& to = path.elementAt(i + 2);
      out.cubicTo(e.x, e.y, c2.x, c2.y, to.x, to.y);
      i += 2;
    }
  }
}

}  // namespace

QPainterPath OutlinedSubpathsNear(const QPainterPath& path, const QRectF& rect, int margin) {
  const QRectF near = rect.adjusted(-margin, -margin, margin, margin);
  QPainterPath kept;
  kept.setFillRule(path.fillRule());
  bool droppedAny = false;
  for (int first = 0; first < path.elementCount();) {
    const int end = subpathEnd(path, first);
    if (pointsRect(path, first, end).intersects(near) || pointsRect(path, first, end).isEmpty()) {
      appendElements(path, first, end, kept);
    } else {
      droppedAny = true;
    }
    first = end;
  }
  return droppedAny ? kept : path;
}


QPainterPath OutlinedTextPath(const QString& text, const QFont& font, Qt::Alignment alignment,
                              const QRectF& layout) {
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
  return path;
}

void DrawOutlinedText(QPainter& painter, const QString& text, const QBrush& fill, int glowSize,
                      QRgb glowColour, const QFont& font, Qt::Alignment alignment, const QRectF& layout) {
  DrawOutlinedPath(painter, OutlinedTextPath(text, font, alignment, layout), fill, glowSize, glowColour);
}

void DrawOutlinedPath(QPainter& painter, const QPainterPath& path, const QBrush& fill, int glowSize,
                      QRgb glowColour) {
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);

  QPen pen(QColor::fromRgba(glowColour));
  pen.setJoinStyle(Qt::RoundJoin);
  if (!paintsWholePixels(painter)) {
    for (int i = 1; i < glowSize; ++i) {
      pen.setWidth(i);
      painter.strokePath(path, pen);
    }
    painter.fillPath(path, fill);
    return;
  }
  const int margin = glowSize + 2;
  // Qt blends a wide stroke or a fill of some hundred spans on its own thread pool, which woke
  // several threads for each tick of a small clock. Written with Source on a clear layer, a
  // shape's pixels are copied where they lie, with no blending and so no pool, and laying the
  // layer over gives the very pixels the blended shape would. The thin stroke stays direct: its
  // few spans never reach the pool, and its line ends may cover a pixel twice, which only
  // blending adds up.
  if (glowSize > 1) {
    pen.setWidth(1);
    painter.strokePath(path, pen);
  }
  QRect area = path.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
  // Only what the clip lets through is made: a shape's edges beyond it still count for the
  // pixels within, so these come out the same.
  if (painter.hasClipping()) area &= painter.clipBoundingRect().toAlignedRect();
  if (area.isEmpty()) return;
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  const auto layOver = [&](auto draw) {
    layer.fill(Qt::transparent);
    {
      QPainter shape(&layer);
      shape.setRenderHints(painter.renderHints());
      shape.setCompositionMode(QPainter::CompositionMode_Source);
      shape.translate(-area.topLeft());
      draw(shape);
    }
    painter.drawImage(area.topLeft(), layer);
  };
  for (int i = 2; i < glowSize; ++i) {
    pen.setWidth(i);
    layOver([&](QPainter& shape) { shape.strokePath(path, pen); });
  }
  // A pattern is laid from the painter's own origin: it is filled there.
  if (fill.style() == Qt::SolidPattern) {
    layOver([&](QPainter& shape) { shape.fillPath(path, fill); });
  } else {
    painter.fillPath(path, fill);
  }
}

QRect OutlinedPathChange(const QPainterPath& before, const QPainterPath& after, int glowSize) {
  const int shortest = std::min(before.elementCount(), after.elementCount());
  int same = 0;
  while (same < shortest && sameElement(before.elementAt(same), after.elementAt(same))) ++same;
  if (same == before.elementCount() && same == after.elementCount()) return {};
  // A subpath is the same only whole: unless both go on with a new one (or end) where they part,
  // the change begins with the subpath they were in.
  const auto newSubpathOrEnd = [&](const QPainterPath& path) {
    return same >= path.elementCount() || startsSubpath(path, same);
  };
  int first = same;
  if (!newSubpathOrEnd(before) || !newSubpathOrEnd(after)) {
    first = same - 1;
    while (first > 0 && !startsSubpath(before, first)) --first;
    first = std::max(first, 0);
  }
  const QRectF changed = pointsRect(before, first, before.elementCount()) |
                         pointsRect(after, first, after.elementCount());
  const int margin = glowSize + 2;
  return changed.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}
