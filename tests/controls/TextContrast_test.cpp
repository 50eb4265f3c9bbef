// The contrast rule the readable texts share: luminance ratios of known colour pairs, the black
// or white put in place of a text that does not read, and the smallest text size.

#include "controls/TextContrast.h"

#include <gtest/gtest.h>

namespace {

struct RatioCase {
  const char* text;
  const char* background;
  double ratio;
  bool readable;
};

class TextContrastRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(TextContrastRatio, MatchesTheLuminanceRatioEitherWayRound) {
  const RatioCase& c = GetParam();
  const QColor text(QString::fromLatin1(c.text));
  const QColor background(QString::fromLatin1(c.background));
  EXPECT_NEAR(TextContrast::Ratio(text, background), c.ratio, 0.01);
  EXPECT_NEAR(TextContrast::Ratio(background, text), c.ratio, 0.01);
  EXPECT_EQ(TextContrast::Readable(text, background), c.readable);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TextContrastRatio,
                         ::testing::Values(RatioCase{"#000000", "#ffffff", 21.0, true},
                                           RatioCase{"#808080", "#808080", 1.0, false},
                                           // Either side of the floor on white.
                                           RatioCase{"#767676", "#ffffff", 4.54, true},
                                           RatioCase{"#777777", "#ffffff", 4.48, false},
                                           // The station tree's grey with black and white text.
                                           RatioCase{"#000000", "#888888", 5.92, true},
                                           RatioCase{"#ffffff", "#888888", 3.54, false},
                                           // White on a light grey selection.
                                           RatioCase{"#ffffff", "#d0d0d0", 1.54, false},
                                           // Pure primaries weigh differently.
                                           RatioCase{"#ff0000", "#000000", 5.25, true},
                                           RatioCase{"#0000ff", "#000000", 2.44, false}));

TEST(TextContrast, AnUnreadableTextBecomesBlackOrWhiteWhicheverReadsAndAReadableOneStays) {
  const struct {
    const char* text;
    const char* background;
    const char* expected;
  } cases[] = {
      {"#000000", "#888888", "#000000"},  // reads: kept
      {"#ffffff", "#888888", "#000000"},  // white on mid grey: black reads better
      {"#ffffff", "#d0d0d0", "#000000"}, {"#202020", "#303030", "#ffffff"},  // dark on dark: white
      {"#ffff00", "#000080", "#ffff00"},  // reads: kept, though not black or white
      {"#ffffff", "#308cc6", "#000000"},  // the default selection blue
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on " + c.background);
    const QColor background(QString::fromLatin1(c.background));
    const QColor chosen = TextContrast::ReadableOn(QColor(QString::fromLatin1(c.text)), background);
    EXPECT_EQ(chosen.name(), QString::fromLatin1(c.expected));
    EXPECT_TRUE(TextContrast::Readable(chosen, background));
  }
}

TEST(TextContrast, AFontIsRaisedToTheSmallestSizeAndALargerOneKept) {
  const struct {
    int pixels;  // 0: given in points
    qreal points;
    int minimum;
    int expected;  // pixels
  } cases[] = {{11, 0, 21, 21}, {21, 0, 21, 21}, {30, 0, 21, 30}, {0, 9, 21, 21}, {0, 18, 21, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels) + "px " + std::to_string(c.points) + "pt");
    QFont font(QStringLiteral("Sans"));
    if (c.pixels > 0) {
      font.setPixelSize(c.pixels);
    } else {
      font.setPointSizeF(c.points);
    }
    font.setItalic(true);
    const QFont raised = TextContrast::AtLeast(font, c.minimum);
    EXPECT_EQ(TextContrast::PixelHeight(raised), c.expected);
    EXPECT_TRUE(raised.italic());
    EXPECT_EQ(raised.family(), font.family());
  }
}

}  // namespace
