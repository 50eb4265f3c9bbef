#pragma once
// The font text of skins, the per-skin font files and the settings dialog: one
// line of four fields separated by a comma and a blank, name, height, styles
// and colour, as in "Tahoma, -11, fsBold, 0x004080FF".
//
// Colours keep the layout of those files: 0x00BBGGRR (blue in the high byte),
// a named colour of the table below (clWhite, clBtnFace, ...), clNone or
// clDefault.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A colour as the font and skin files store it (0x00BBGGRR or a named colour).
using TColor = qint32;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

struct TFontSpec {
  QString Name;
  // Negative: the character height in pixels; positive: the height of the
  // character cell, internal leading included.
  int Height = 0;
  unsigned Styles = 0;  // TFontStyle bits
  TColor Color = 0;

  // A Qt font of this name, size and styles (the colour is not part of a QFont).
  QFont ToQFont() const;
  QColor ToQColor() const;
  bool operator==(const TFontSpec&) const = default;
};

// Reads a font text. A height that is not an integer or a colour that is neither
// a colour name nor a number ($ or 0x hexadecimal, or decimal) makes no font: the
// result is empty and error (when given) says why.
std::optional<TFontSpec> ParseFontSpec(const QString& text, QString* error = nullptr);

// Writes the font text that ParseFontSpec reads back: styles joined by "|",
// the colour as its name when it has one, else "$" and eight hexadecimal digits.
QString FormatFontSpec(const TFontSpec& font);

// The colour's name (clWhite) or "$" and eight hexadecimal digits.
QString ColorToString(TColor color);
// A colour name (any letter case) or a number; empty when it is neither.
std::optional<TColor> StringToColor(const QString& text);
// The colour to paint with; named system colours take the application palette's.
QColor ColorToQColor(TColor color);
