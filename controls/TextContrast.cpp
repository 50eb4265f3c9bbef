/*
 * Computes contrast from linearised sRGB channels, and font heights in pixels; ReadableOn and
 * AtLeast hand back their input unchanged when it already meets the limit.
 */
#include "controls/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double TextContrast::Luminance(const QColor& color) {
  const QColor rgb = color.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double TextContrast::Ratio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The 0.05 also keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextContrast::ReadableOn(const QColor& text, const QColor& background) {
  if (Readable(text, background)) return text;
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  return Ratio(black, background) >= Ratio(white, background) ? black : white;
}

int TextContrast::PixelHeight(const QFont& font) {
  // pixelSize() is -1 for a font set in points; 12 points then make 12 * 96 / 72 = 16 pixels.
  if (font.pixelSize() > 0) return font.pixelSize();
  return int(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

QFont TextContrast::AtLeast(const QFont& font, int minimumPixels) {
  QFont larger = font;
  if (PixelHeight(font) < minimumPixels) larger.setPixelSize(minimumPixels);
  return larger;
}
