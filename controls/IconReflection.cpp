#include "controls/IconReflection.h"

#include <algorithm>

QImage IconReflection(const QImage& source, TPlacement placement, int reflectionSize) {
  const QImage input = source.convertToFormat(QImage::Format_ARGB32);
  QImage result(input.size(), QImage::Format_ARGB32);
  result.fill(Qt::transparent);
  if (input.isNull() || reflectionSize <= 0) return result;

  const bool vertical = placement == TPlacement::pLeft || placement == TPlacement::pRight;
  const bool outerEdgeFirst = placement == TPlacement::pTop || placement == TPlacement::pLeft;
  const int across = vertical ? input.width() : input.height();
  const int along = vertical ? input.height() : input.width();
  const double r = reflectionSize;

  // The whole depth of the source is pressed into the reflection's lines, so the band shows every
  // icon whole, foreshortened, instead of its edge half cut off at the window edge.
  const int lines = std::min(reflectionSize, across);
  for (int t = 0; t < lines; ++t) {
    const int depth = int(qint64(t) * across / reflectionSize);
    if (depth >= across) break;
    const int source = outerEdgeFirst ? depth : across - 1 - depth;
    const int target = outerEdgeFirst ? across - 1 - t : t;
    const double fade = std::clamp(100.0 * (r - t) / r, 0.0, 255.0);
    for (int j = 0; j < along; ++j) {
      const QRgb pixel = vertical ? input.pixel(source, j) : input.pixel(j, source);
      const int alpha = qAlpha(pixel);
      if (alpha == 0) continue;
      const QRgb mirrored = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), int(fade * alpha / 255.0));
      if (vertical) {
        result.setPixel(target, j, mirrored);
      } else {
        result.setPixel(j, target, mirrored);
      }
    }
  }
  return result;
}
