#pragma once
// Whether text reads against what is behind it: the contrast ratio of two
// colours by their relative luminance (sRGB), and the smallest ratio and text
// size the player accepts for text a guest touches. Alpha is ignored; pass
// the colours as they end up on screen.

#include <QColor>
#include <QFont>

class TextContrast {
 public:
  // Body text's contrast floor (WCAG AA).
  static constexpr double kMinimumRatio = 4.5;

  // 0 (black) to 1 (white).
  static double Luminance(const QColor& color);
  // 1 (same luminance) to 21 (black on white), whichever colour is lighter.
  static double Ratio(const QColor& a, const QColor& b);
  static bool Readable(const QColor& text, const QColor& background) {
    return Ratio(text, background) >= kMinimumRatio;
  }
  // text where it reads on background; otherwise black or white, whichever
  // reads better.
  static QColor ReadableOn(const QColor& text, const QColor& background);
  // font at least minimumPixels high; a point size counts at 96 dpi.
  static QFont AtLeast(const QFont& font, int minimumPixels);
  // A font's height in pixels (a point size taken at 96 dpi).
  static int PixelHeight(const QFont& font);
};
