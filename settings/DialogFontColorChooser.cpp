/*
 * Both pickers start Qt's dialog from the caller's value and write to it only after OK, so
 * cancelling leaves it untouched. The static converters turn Qt's answer into the font file's
 * form.
 */
#include "settings/DialogFontColorChooser.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QWidget>
#include <cmath>

namespace {
// A font's point size is 1/72 inch.
constexpr double kPointsPerInch = 72.0;
// Without a screen to ask, the resolution the font files were made for.
constexpr int kDesignDotsPerInch = 96;
}  // namespace

bool DialogFontColorChooser::ChooseColor(TColor& colour) {
  const QColor chosen = QColorDialog::getColor(ColorToQColor(colour), parent_);
  if (!chosen.isValid()) return false;
  colour = FromQColor(chosen);
  return true;
}

bool DialogFontColorChooser::ChooseFont(TFontSpec& font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font.ToQFont(), parent_);
  if (!ok) return false;
  const int dotsPerInch = parent_ != nullptr ? parent_->logicalDpiY() : kDesignDotsPerInch;
  // The old colour is passed through because the font dialog's answer carries none.
  font = FromQFont(chosen, font.Color, dotsPerInch);
  return true;
}

TColor DialogFontColorChooser::FromQColor(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  // Red takes the lowest byte: pure red gives 0x0000FF, pure blue 0xFF0000.
  return TColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

TFontSpec DialogFontColorChooser::FromQFont(const QFont& font, TColor colour, int dotsPerInch) {
  TFontSpec spec;
  spec.Name = font.family();
  if (font.pixelSize() > 0) {
    spec.Height = -font.pixelSize();
  } else if (font.pointSizeF() > 0) {
    // At 96 dots per inch, 12 points become 12 * 96 / 72 = 16 pixels, stored as -16.
    spec.Height = -int(std::lround(font.pointSizeF() * dotsPerInch / kPointsPerInch));
  }
  if (font.bold()) spec.Styles |= fsBold;
  if (font.italic()) spec.Styles |= fsItalic;
  if (font.underline()) spec.Styles |= fsUnderline;
  if (font.strikeOut()) spec.Styles |= fsStrikeOut;
  spec.Color = colour;
  return spec;
}
