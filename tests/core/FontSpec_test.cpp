/*
 * Checks the text form of a font, four comma-separated fields for name, height, styles and colour,
 * in both directions. ParseFontSpec yields an optional that is empty on bad text, and
 * FormatFontSpec writes one fixed form that must parse back to an equal font. The last test
 * follows a font on into Qt's colour and font types.
 */
#include "core/FontSpec.h"

#include <gtest/gtest.h>

// Styles may be split by | or ; and stand in brackets, and a blank field means 0. The name keeps
// its outer spaces, while the other fields ignore theirs. Colour names match in any case, as
// clbtnface shows.
TEST(FontSpec, ParsesTheFourFields) {
  const struct {
    const char* text;
    const char* name;
    int height;
    unsigned styles;
    TColor color;
  } cases[] = {
      {"Tahoma, -11, fsBold, 0x004080FF", "Tahoma", -11, fsBold, 0x004080FF},
      {"Arial, -16, fsBold|fsItalic, clWhite", "Arial", -16, fsBold | fsItalic, 0x00FFFFFF},
      {"Verdana,12,[fsUnderline;fsStrikeOut],$00FF0000", "Verdana", 12, fsUnderline | fsStrikeOut,
       0x00FF0000},
      {"Tahoma, -11,  , 255", "Tahoma", -11, 0, 255},
      {" Lucida Sans , -9, fsItalic, clbtnface", " Lucida Sans ", -9, fsItalic, TColor(0xFF00000F)},
      {"Tahoma, -11, fsBold, clNone", "Tahoma", -11, fsBold, clNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TFontSpec> font = ParseFontSpec(QString::fromUtf8(c.text));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->Name, QString::fromUtf8(c.name));
    EXPECT_EQ(font->Height, c.height);
    EXPECT_EQ(font->Styles, c.styles);
    EXPECT_EQ(font->Color, c.color);
  }
}

// Only the styles field may be blank. Three fields are too few, and a number with a space inside,
// "1 1", is not read as 11 or 1. Each refusal must also fill the error text.
TEST(FontSpec, RefusesTextsThatAreNoFont) {
  for (const char* text : {"Tahoma", "Tahoma, big, fsBold, clWhite", "Tahoma, -11, fsBold, clChartreuse",
                           "Tahoma, -11, fsBold", "", "Tahoma, -11, fsBold, 0xZZ", "Tahoma, 1 1, , 0"}) {
    QString error;
    EXPECT_FALSE(ParseFontSpec(QString::fromUtf8(text), &error).has_value()) << text;
    EXPECT_FALSE(error.isEmpty()) << text;
  }
}

// The written form does not depend on how the text was typed: styles come in a fixed order joined
// by |, and a colour with a name is written by it, so $FFFFFF becomes clWhite. One without a name
// gets $ and eight hex digits.
TEST(FontSpec, WritesWhatItReadsBack) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"Tahoma, -11, fsBold, 0x004080FF", "Tahoma, -11, fsBold, $004080FF"},
      {"Arial, -16, fsItalic fsBold, $FFFFFF", "Arial, -16, fsBold|fsItalic, clWhite"},
      {"Arial, -16, , 0", "Arial, -16, , clBlack"},
      {"Arial, 10, fsStrikeOut|fsUnderline, clBtnFace", "Arial, 10, fsUnderline|fsStrikeOut, clBtnFace"},
      {"Arial, 10, fsBold, clSilver", "Arial, 10, fsBold, clSilver"},
      {"Arial, 10, fsBold, clDefault", "Arial, 10, fsBold, clDefault"},
  };
  for (const auto& c : cases) {
    const std::optional<TFontSpec> font = ParseFontSpec(QString::fromUtf8(c.text));
    ASSERT_TRUE(font.has_value()) << c.text;
    const QString written = FormatFontSpec(*font);
    EXPECT_EQ(written, QString::fromUtf8(c.written));
    EXPECT_EQ(ParseFontSpec(written), font) << c.text;
  }
}

TEST(FontSpec, ColoursAreBlueGreenRed) {
  // Red sits in the lowest byte: 0x004080FF splits into blue 0x40, green 0x80 and red 0xFF.
  const TFontSpec font{QStringLiteral("Tahoma"), -11, fsBold, 0x004080FF};
  EXPECT_EQ(font.ToQColor(), QColor(0xFF, 0x80, 0x40));
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
  const QFont qfont = font.ToQFont();
  EXPECT_EQ(qfont.family(), QStringLiteral("Tahoma"));
  // The negative height -11 turns into a positive pixel size, since Qt takes no negative one.
  EXPECT_EQ(qfont.pixelSize(), 11);
  EXPECT_TRUE(qfont.bold());
  EXPECT_FALSE(qfont.italic());
}
