// The marquee: where its text starts, how it scrolls and comes back in, and what it paints
// behind the text. Steps are taken by calling Tick(), never by waiting for the timer.

#include "controls/TMyMarquee.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "tests/controls/ControlGrabs.h"
#include "tests/support/WidgetPictures.h"

namespace {

using testpictures::Grab;

// Columns of the picture with text ink (white on the black ground), in [from, to).
int InkColumns(const QImage& picture, int from, int to) {
  // The bounds are clipped to the picture, so a text position left of 0 or past the right edge may
  // be passed in.
  int columns = 0;
  for (int x = std::max(from, 0); x < std::min(to, picture.width()); ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      // Smoothed glyph rims are grey on the black ground, so red above 100 keeps the stronger part
      // as ink. One such pixel settles the column.
      if (qRed(picture.pixel(x, y)) > 100) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

class MyMarqueeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 100);
    QPalette black = marquee->palette();
    black.setColor(QPalette::Window, Qt::black);
    marquee->setPalette(black);
  }

  // Steps until the text's left edge is at most x.
  void TickUntil(int x) {
    // The cap of 2000 steps ends the loop when the text stands still or jumps back to the right
    // before reaching x; the check after it then fails instead of the test hanging.
    for (int step = 0; step < 2000 && marquee->TextX() > x; ++step) marquee->Tick();
    ASSERT_LE(marquee->TextX(), x);
  }

  QWidget window;
  // The window is the marquee's parent and deletes it. It is declared first because this
  // initializer takes its address.
  TMyMarquee* marquee = new TMyMarquee(&window);
};

TEST(MyMarquee, StartsStillWithItsOwnNameAtItsPlace) {
  TMyMarquee marquee;
  EXPECT_EQ(marquee.geometry(), QRect(10, 10, 200, 30));
  EXPECT_EQ(marquee.ScrollText(), QStringLiteral("The Qorvane"));
  EXPECT_EQ(marquee.TextX(), 50);
  EXPECT_FALSE(marquee.Timer().isActive());
  EXPECT_EQ(marquee.Timer().interval(), 30) << "until Interval is set";
  marquee.SetInterval(80);
  EXPECT_EQ(marquee.Timer().interval(), 80);
  EXPECT_EQ(marquee.Font().family(), QStringLiteral("Tahoma"));
  EXPECT_TRUE(marquee.Font().bold());
  EXPECT_EQ(marquee.FontColor(), QColor(Qt::white));
}

TEST(MyMarquee, KeepsTheFirstHundredCharacters) {
  TMyMarquee marquee;
  QString text;
  for (int i = 0; i < 120; ++i) text += QChar(u'a' + i % 26);
  marquee.SetScrollText(text);
  EXPECT_EQ(marquee.ScrollText(), text.left(100));
}

TEST(MyMarquee, ANarrowTextStartsCentredAndAWideOneAtFifty) {
  struct Case {
    int controlWidth, textWidth, expected;
  };
  // Narrower than the control, the text starts at half the spare width, rounded down: (200 - 41) /
  // 2 = 79. From equal width on it starts at 50, so 199 gives 0 and 200 gives 50.
  const Case cases[] = {{200, 40, 80},  {200, 41, 79},  {200, 199, 0},
                        {200, 200, 50}, {200, 500, 50}, {31, 0, 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(TMyMarquee::StartX(c.controlWidth, c.textWidth), c.expected)
        << c.textWidth << " px in " << c.controlWidth;
  }
}

TEST_F(MyMarqueeTest, TheTextIsMeasuredAndPlacedOnlyInsideAWindow) {
  TMyMarquee loose;
  loose.SetScrollText(QStringLiteral("Hi"));
  EXPECT_EQ(loose.TextX(), 50);
  EXPECT_EQ(loose.TextWidth(), 0);

  marquee->SetScrollText(QStringLiteral("Hi"));
  // Attributes the marquee's own font leaves unset are filled from the widget's font, which makes
  // these metrics comparable with the width the marquee measured.
  const QFontMetrics metrics(marquee->Font().resolve(marquee->font()));
  ASSERT_GT(marquee->TextWidth(), 0);
  EXPECT_EQ(marquee->TextWidth(), metrics.horizontalAdvance(QStringLiteral("Hi")));
  EXPECT_EQ(marquee->TextX(), TMyMarquee::StartX(200, marquee->TextWidth()));
  EXPECT_EQ(marquee->TextY(), (30 - metrics.height()) / 2);
}

TEST_F(MyMarqueeTest, AShortTextComesBackInFromTheRightAsItLeavesOnTheLeft) {
  marquee->SetScrollText(QStringLiteral("Hi!"));
  const int w = marquee->TextWidth();
  ASSERT_GT(w, 4);
  ASSERT_LT(w, 200 - 100) << "a short text";
  const QImage start = Grab(marquee);
  EXPECT_GT(InkColumns(start, marquee->TextX(), marquee->TextX() + 4), 0);
  EXPECT_GT(InkColumns(start, marquee->TextX() + w - 4, marquee->TextX() + w), 0) << "measured as drawn";
  EXPECT_EQ(InkColumns(start, marquee->TextX() + w + 2, 200), 0);

  const int before = marquee->TextX();
  marquee->Tick();
  EXPECT_EQ(marquee->TextX(), before) << "stands still until animated";
  marquee->SetAnimate(true);
  EXPECT_TRUE(marquee->Timer().isActive());
  marquee->SetSpeed(2);
  marquee->Tick();
  EXPECT_EQ(marquee->TextX(), before - 2);

  // Half the text has left on the left: that half shows at the right edge.
  TickUntil(-w / 2);
  // With w = 20 the text stops at x = -10: its right half covers columns 0 to 9, and the second
  // copy starts at 200 - 10 = 190.
  const int x = marquee->TextX();
  const QImage split = Grab(marquee);
  controlgrabs::SaveGrab(split, QStringLiteral("TMyMarquee_wrapping"));
  EXPECT_GT(InkColumns(split, 0, x + w), 0) << "the first copy on the left";
  EXPECT_GT(InkColumns(split, 200 + x, 200), 0) << "the second copy entering on the right";
  EXPECT_EQ(InkColumns(split, x + w + 2, 200 + x - 2), 0) << "nothing between them";

  // Once it has left whole, it goes on from where the second copy was.
  TickUntil(-w);
  marquee->Tick();
  // At x = -20 for w = 20 the second copy stands at 180. The step takes over that place and moves
  // on by the speed of 2, giving 178.
  EXPECT_EQ(marquee->TextX(), 200 - w - 2);

  marquee->SetAnimate(false);
  EXPECT_FALSE(marquee->Timer().isActive());
  const int stopped = marquee->TextX();
  marquee->Tick();
  EXPECT_EQ(marquee->TextX(), stopped);
}

TEST_F(MyMarqueeTest, ALongTextIsFollowedByItsCopyAHundredPixelsBehind) {
  QString text = QStringLiteral("The Qorvane plays all night");
  marquee->SetScrollText(text);
  // The font decides the width, so words are added until the text is wider than the control.
  // Stopping at 90 characters stays below the 100 that SetScrollText keeps.
  while (marquee->TextWidth() < 220 && text.size() < 90)
    marquee->SetScrollText(text += QStringLiteral(" la"));
  const int w = marquee->TextWidth();
  ASSERT_GE(w, 200 - 100) << "a long text";
  EXPECT_EQ(marquee->TextX(), w < 200 ? (200 - w) / 2 : 50);
  marquee->SetAnimate(true);

  // The copy shows once the gap after the text is more than 100 px; 40 px on, it is well in.
  TickUntil(200 - w - 101 - 40);
  // With w = 220 the text stops at -161 and ends at 59, so the copy 100 px behind it starts at
  // 159, 41 px in from the right edge.
  const int x = marquee->TextX();
  const QImage picture = Grab(marquee);
  controlgrabs::SaveGrab(picture, QStringLiteral("TMyMarquee_long"));
  EXPECT_EQ(InkColumns(picture, x + w + 2, x + w + 98), 0) << "the gap";
  EXPECT_GT(InkColumns(picture, x + w - 12, x + w), 0) << "the text's ink ends where it was measured to";
  EXPECT_GT(InkColumns(picture, x + w + 100, x + w + 112), 0) << "the copy";

  TickUntil(-w);
  // With the text's end at 0 the copy stands at 100; one step of the default single pixel gives
  // 99.
  marquee->Tick();
  EXPECT_EQ(marquee->TextX(), 99) << "the copy's place becomes the text's";
}

TEST_F(MyMarqueeTest, TheGroundIsTheWindowColourOrTheStretchedPicture) {
  marquee->SetScrollText(QString());
  EXPECT_EQ(Grab(marquee).pixelColor(199, 29), QColor(Qt::black));
  // The 20 by 10 picture is stretched to 200 by 30, which puts the colour change at column 100.
  // The samples at 90 and 110 keep clear of it, where scaling may blend the two.
  QImage halves(20, 10, QImage::Format_ARGB32);
  halves.fill(QColor(200, 0, 0));
  for (int y = 0; y < 10; ++y) {
    for (int x = 10; x < 20; ++x) halves.setPixelColor(x, y, QColor(0, 0, 200));
  }
  marquee->SetPicture(halves);
  const QImage picture = Grab(marquee);
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(200, 0, 0));
  EXPECT_EQ(picture.pixelColor(90, 29), QColor(200, 0, 0));
  EXPECT_EQ(picture.pixelColor(110, 0), QColor(0, 0, 200));
  EXPECT_EQ(picture.pixelColor(199, 29), QColor(0, 0, 200));
}

}  // namespace
