/*
 * Turns font text into a TFontSpec and back, and the stored values into Qt fonts and colours.
 * ParseFontSpec cuts the text at its commas from left to right, reads the height with parseInteger
 * and hands the last field to StringToColor, which tries the name table before a number.
 * FormatFontSpec goes the other way through ColorToString; both directions use the same two tables
 * and so share their spellings. System colours are looked up in the palette only when
 * ColorToQColor is called.
 */
#include "core/FontSpec.h"

#include <QGuiApplication>
#include <QPalette>
#include <climits>
#include <cstdlib>

namespace {

// The value is unsigned because a system colour such as 0xFF000005 does not fit the signed TColor;
// comparisons cast the TColor first.
struct NamedColor {
  const char* name;
  quint32 value;
};

// System colours carry their system index in the low byte.
constexpr quint32 kSystemColor = 0xFF000000;

// The order decides which name a value is written with (the first that has it).
constexpr NamedColor kColorNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", kSystemColor | 10},
    {"clActiveCaption", kSystemColor | 2},
    {"clAppWorkSpace", kSystemColor | 12},
    {"clBackground", kSystemColor | 1},
    {"clBtnFace", kSystemColor | 15},
    {"clBtnHighlight", kSystemColor | 20},
    {"clBtnShadow", kSystemColor | 16},
    {"clBtnText", kSystemColor | 18},
    {"clCaptionText", kSystemColor | 9},
    {"clDefault", quint32(clDefault)},
    {"clGradientActiveCaption", kSystemColor | 27},
    {"clGradientInactiveCaption", kSystemColor | 28},
    {"clGrayText", kSystemColor | 17},
    {"clHighlight", kSystemColor | 13},
    {"clHighlightText", kSystemColor | 14},
    {"clHotLight", kSystemColor | 26},
    {"clInactiveBorder", kSystemColor | 11},
    {"clInactiveCaption", kSystemColor | 3},
    {"clInactiveCaptionText", kSystemColor | 19},
    {"clInfoBk", kSystemColor | 24},
    {"clInfoText", kSystemColor | 23},
    {"clMenu", kSystemColor | 4},
    {"clMenuBar", kSystemColor | 30},
    {"clMenuHighlight", kSystemColor | 29},
    {"clMenuText", kSystemColor | 7},
    {"clNone", quint32(clNone)},
    {"clScrollBar", kSystemColor | 0},
    {"cl3DDkShadow", kSystemColor | 21},
    {"cl3DLight", kSystemColor | 22},
    {"clWindow", kSystemColor | 5},
    {"clWindowFrame", kSystemColor | 6},
    {"clWindowText", kSystemColor | 8},
};

// Walks the table from the top and returns the first entry the test accepts, or null when there is
// none.
const NamedColor* findColor(auto matches) {
  for (const NamedColor& c : kColorNames) {
    if (matches(c)) return &c;
  }
  return nullptr;
}

const struct {
  TFontStyle style;
  const char* name;
} kStyleNames[] = {
    {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};

// A decimal, "$" or "0x" hexadecimal integer, optionally signed, blanks around.
std::optional<qint64> parseInteger(const QString& text) {
  QString t = text.trimmed();
  bool negative = false;
  // The sign comes before the base prefix: "-$10" is cut to "$10", then to "10", and gives -16.
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negative = t.startsWith(u'-');
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith(u'$')) {
    base = 16;
    t.remove(0, 1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  }
  // toLongLong would accept a sign or leading blanks of its own, so "--5", "$-5" and "- 5" are
  // refused here.
  if (t.isEmpty() || t.startsWith(u'-') || t.startsWith(u'+') || t.contains(u' ')) return std::nullopt;
  bool ok = false;
  const qint64 value = t.toLongLong(&ok, base);
  if (!ok) return std::nullopt;
  return negative ? -value : value;
}

// An index without a case, 9 for clCaptionText say, falls back to the palette's WindowText.
QColor systemColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 5:
      return palette.color(QPalette::Base);  // clWindow
    case 8:
      return palette.color(QPalette::Text);  // clWindowText
    case 13:
      return palette.color(QPalette::Highlight);  // clHighlight
    case 14:
      return palette.color(QPalette::HighlightedText);  // clHighlightText
    case 15:
      return palette.color(QPalette::Button);  // clBtnFace
    case 17:
      return palette.color(QPalette::Disabled, QPalette::Text);  // clGrayText
    case 18:
      return palette.color(QPalette::ButtonText);  // clBtnText
    case 23:
      return palette.color(QPalette::ToolTipText);  // clInfoText
    case 24:
      return palette.color(QPalette::ToolTipBase);  // clInfoBk
    default:
      return palette.color(QPalette::WindowText);
  }
}

}  // namespace

QString ColorToString(TColor color) {
  if (const NamedColor* named = findColor([&](const NamedColor& c) { return c.value == quint32(color); })) {
    return QString::fromLatin1(named->name);
  }
  // The unsigned cast keeps a set top bit from printing as a minus sign. 0x004080FF has no name
  // and becomes "$004080FF".
  return u'$' + QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString& text) {
  const QString t = text.trimmed();
  const NamedColor* named = findColor(
      [&](const NamedColor& c) { return t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0; });
  if (named != nullptr) return TColor(named->value);
  const std::optional<qint64> number = parseInteger(t);
  // The range admits both the unsigned and the signed spelling of 32 bits: "$FF000005" and
  // "-16777211" both give clWindow.
  if (!number || *number > 0xFFFFFFFFLL || *number < -0x80000000LL) return std::nullopt;
  return TColor(quint32(*number));
}

QColor ColorToQColor(TColor color) {
  const quint32 value = quint32(color);
  // clNone and clDefault must be caught before the bytes are split: their high bytes are 0x1F and
  // 0x20, not 0xFF, so they would come out as plain white and black.
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return QGuiApplication::palette().color(QPalette::WindowText);
  if ((value & kSystemColor) == kSystemColor) return systemColor(int(value & 0xFF));
  // The low byte is red: 0x004080FF gives red 255, green 128 and blue 64.
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont TFontSpec::ToQFont() const {
  // The new font has Qt's default size, which a Height of 0 keeps.
  QFont font(Name);
  // Pixel heights are what the skins use; a cell height is near enough an em.
  if (Height != 0) font.setPixelSize(std::abs(Height));
  font.setBold(Styles & fsBold);
  font.setItalic(Styles & fsItalic);
  font.setUnderline(Styles & fsUnderline);
  font.setStrikeOut(Styles & fsStrikeOut);
  return font;
}

QColor TFontSpec::ToQColor() const { return ColorToQColor(Color); }

std::optional<TFontSpec> ParseFontSpec(const QString& text, QString* error) {
  // error is written only on failure; a good parse leaves it as it was.
  auto fail = [&](const QString& why) -> std::optional<TFontSpec> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  TFontSpec font;
  const qsizetype nameEnd = text.indexOf(u',');
  // Text without a comma has no name and is read as the height, so "Tahoma" alone fails as a bad
  // integer.
  font.Name = nameEnd < 0 ? QString() : text.left(nameEnd);
  QString rest = nameEnd < 0 ? text : text.mid(nameEnd + 1);

  const qsizetype heightEnd = rest.indexOf(u',');
  const QString heightText = heightEnd < 0 ? rest : rest.left(heightEnd);
  rest = heightEnd < 0 ? QString() : rest.mid(heightEnd + 1);
  const std::optional<qint64> height = parseInteger(heightText);
  if (!height || *height > INT_MAX || *height < INT_MIN) {
    return fail(QStringLiteral("'%1' is not a valid integer value").arg(heightText));
  }
  font.Height = int(*height);

  const qsizetype stylesEnd = rest.indexOf(u',');
  const QString styles = stylesEnd < 0 ? rest : rest.left(stylesEnd);
  rest = stylesEnd < 0 ? QString() : rest.mid(stylesEnd + 1);
  for (const auto& s : kStyleNames) {
    // Looks for the name anywhere in the field, letter case included, so separators do not matter
    // and unknown words are ignored. "fsBold|fsItalic" gives 1 | 2 = 3.
    if (styles.contains(QLatin1String(s.name))) font.Styles |= s.style;
  }

  // Everything after the third comma is the colour. Styles separated by commas would spill into it
  // and fail the parse.
  const std::optional<TColor> color = StringToColor(rest);
  if (!color) return fail(QStringLiteral("'%1' is not a valid colour").arg(rest.trimmed()));
  font.Color = *color;
  return font;
}

QString FormatFontSpec(const TFontSpec& font) {
  QStringList styles;
  for (const auto& s : kStyleNames) {
    if (font.Styles & s.style) styles << QLatin1String(s.name);
  }
  // Without styles the field is empty but keeps its comma, as in "Tahoma, -11, , clRed", so the
  // colour is still the fourth field when read back. Name must hold no comma for the same reason.
  return font.Name + QStringLiteral(", ") + QString::number(font.Height) + QStringLiteral(", ") +
         styles.join(u'|') + QStringLiteral(", ") + ColorToString(font.Color);
}
