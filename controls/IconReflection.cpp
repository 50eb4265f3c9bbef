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

  for (int s = 0; s < across; ++s) {
    // Distance of this line from the bar's outer edge.
    const int distance = outerEdgeFirst ? s : across - 1 - s;
    if (distance >= reflectionSize) continue;
    const double fade = std::clamp(100.0 * (r - distance) / r, 0.0, 255.0);
    const int target = across - 1 - s;
    for (int j = 0; j < along; ++j) {
      const QRgb pixel = vertical ? input.pixel(s, j) : input.pixel(j, s);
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
