// Qt's colours and fonts turned into the font files' form.
#include "settings/DialogFontColorChooser.h"

#include <gtest/gtest.h>

TEST(DialogFontColorChooser, QtColoursBecomeBlueGreenRed) {
  // Red goes into the lowest byte and blue into the highest, so 0x12, 0x34, 0x56 come out as
  // 0x563412. Three different bytes show up a swapped pair; white on the next line would read the
  // same in either order.
  EXPECT_EQ(DialogFontColorChooser::FromQColor(QColor(0x12, 0x34, 0x56)), TColor(0x563412));
  EXPECT_EQ(DialogFontColorChooser::FromQColor(QColor(Qt::white)), TColor(0xFFFFFF));
  // A colour of another model is taken by its red, green and blue.
  EXPECT_EQ(DialogFontColorChooser::FromQColor(QColor::fromHsv(0, 255, 255)), TColor(0x0000FF));
}

TEST(DialogFontColorChooser, QtFontsKeepFaceHeightStylesAndTheGivenColour) {
  struct FontCase {
    const char* name;
    QFont font;
    int dotsPerInch;
    TFontSpec expected;
  };
  QFont pixels(QStringLiteral("Tahoma"));
  pixels.setPixelSize(21);
  pixels.setBold(true);
  pixels.setItalic(true);
  QFont points(QStringLiteral("Arial"));
  points.setPointSize(9);
  points.setUnderline(true);
  points.setStrikeOut(true);
  QFont largePoints(QStringLiteral("Arial"));
  largePoints.setPointSizeF(10.5);
  const FontCase cases[] = {
      {"pixel size", pixels, 96, {QStringLiteral("Tahoma"), -21, fsBold | fsItalic, 0x123456}},
      {"9 points at 96 dpi are 12 pixels",
       points,
       96,
       {QStringLiteral("Arial"), -12, fsUnderline | fsStrikeOut, 0x123456}},
      {"10.5 points at 120 dpi are 17.5, rounded",
       largePoints,
       120,
       {QStringLiteral("Arial"), -18, 0, 0x123456}},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A QFont holds no colour, so the wanted one is passed beside it and must come back unchanged
    // in the spec.
    EXPECT_EQ(DialogFontColorChooser::FromQFont(c.font, 0x123456, c.dotsPerInch), c.expected);
  }
}

TEST(DialogFontColorChooser, AFontOfTheFilesComesBackAsItWent) {
  const TFontSpec font{QStringLiteral("Verdana"), -17, fsBold | fsUnderline, 0x00FF00};
  // At 72 dots per inch one point is one pixel, so 17 comes back as -17 whether ToQFont sets the
  // size in points or in pixels.
  EXPECT_EQ(DialogFontColorChooser::FromQFont(font.ToQFont(), font.Color, 72), font);
}
