// The spectrum panel's bar buffer: when a frame only lays out, when an unchanged frame is
// skipped, how bars and falling peaks land in the buffer, and that panels of different heights
// each keep to their own buffer.

#include "controls/TQuivSpectrumPanel.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/SpectrumBands.h"
#include "platform/log/Log.h"
#include "tests/controls/BackdropWindow.h"
#include "tests/controls/ControlGrabs.h"
#include "tests/support/WidgetPictures.h"

namespace {

std::vector<float> SpectrumFrame(float level = 0.0f) {
  return std::vector<float>(SpectrumBands::kValues, level);
}

// A frame loud enough for every band to reach the top.
constexpr float kLoud = 100.0f;

class SpectrumPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::memory().clear();
    panel->setGeometry(20, 20, 250, 60);
  }
  void TearDown() override { Log::memory().clear(); }

  // Draws the frame and tells whether it was drawn.
  static bool Draw(TQuivSpectrumPanel& target, std::vector<float> frame, int count = SpectrumBands::kValues) {
    const int before = target.DrawCount();
    target.DrawSpectrum(count, frame.data());
    return target.DrawCount() > before;
  }
  // The byte at column x of row (row 0 at the bottom).
  static int BarByte(const TQuivSpectrumPanel& target, int x, int row) {
    return target.Bars().at(size_t(row) * size_t(target.AreaSize().width()) + size_t(x));
  }

  BackdropWindow window;
  TQuivSpectrumPanel* panel = new TQuivSpectrumPanel(&window);
};

TEST_F(SpectrumPanelTest, TheFirstFrameOnlyLaysOutWholePixelBands) {
  EXPECT_EQ(panel->Bands(), 24);
  EXPECT_FALSE(Draw(*panel, SpectrumFrame(kLoud))) << "the first frame lays out";
  EXPECT_EQ(panel->AreaSize(), QSize(240, 60)) << "24 bands of 10 px in 250";
  EXPECT_EQ(panel->Bars().size(), 240u * 60u);
  EXPECT_TRUE(Draw(*panel, SpectrumFrame(kLoud)));

  // A new band count or a width the bands no longer fit lays out again, once.
  panel->SetBands(10);
  EXPECT_FALSE(Draw(*panel, SpectrumFrame(kLoud)));
  EXPECT_EQ(panel->AreaSize(), QSize(250, 60));
  EXPECT_TRUE(Draw(*panel, SpectrumFrame()));
  panel->resize(300, 60);
  EXPECT_FALSE(Draw(*panel, SpectrumFrame(kLoud)));
  EXPECT_EQ(panel->AreaSize(), QSize(300, 60));
  EXPECT_TRUE(Draw(*panel, SpectrumFrame()));
}

TEST_F(SpectrumPanelTest, AnUnchangedSilentFrameIsDrawnOnce) {
  Draw(*panel, SpectrumFrame());
  EXPECT_TRUE(Draw(*panel, SpectrumFrame()));
  EXPECT_FALSE(Draw(*panel, SpectrumFrame()));
  EXPECT_FALSE(Draw(*panel, SpectrumFrame()));
  EXPECT_EQ(panel->DrawCount(), 1);
}

// 24 bands read the values 0..587: a change there redraws, one past it cannot change a bar.
TEST_F(SpectrumPanelTest, AChangeRedrawsOnlyWhereSomeBandReads) {
  struct Case {
    int index;
    bool redraws;
  };
  const Case cases[] = {{0, true},   {511, true},  {512, true},  {560, true},
                        {587, true}, {588, false}, {2047, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TQuivSpectrumPanel fresh(&window);
    fresh.resize(250, 60);
    Draw(fresh, SpectrumFrame());
    ASSERT_TRUE(Draw(fresh, SpectrumFrame()));
    std::vector<float> frame = SpectrumFrame();
    frame[c.index] = 0.5f;
    EXPECT_EQ(Draw(fresh, frame), c.redraws);
  }
}

TEST_F(SpectrumPanelTest, ValuesPastTheCountAreZeroed) {
  Draw(*panel, SpectrumFrame());
  std::vector<float> frame = SpectrumFrame(1.0f);
  panel->DrawSpectrum(100, frame.data());
  EXPECT_EQ(frame[99], 1.0f);
  EXPECT_EQ(frame[100], 0.0f);
  EXPECT_EQ(frame[2047], 0.0f);
  frame.assign(SpectrumBands::kValues, 1.0f);
  panel->DrawSpectrum(0, frame.data());
  EXPECT_EQ(frame[0], 0.0f);
  EXPECT_EQ(panel->DrawCount(), 2) << "a count of 0 is a silent frame, not a skipped one";
}

TEST_F(SpectrumPanelTest, BarsFillTheirBandsEveryOtherRow) {
  struct Case {
    bool colored;
    // The bytes of band 0 (columns 0..9) in rows 0, 1, 58 and 59 (the bar is 59 rows tall).
    std::vector<int> row0, row1, row58, row59;
  };
  const Case cases[] = {
      {false,
       {0, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {0, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // The frame's sides on every row, the shade (row * 255 / 60 + 1) on even rows, a line on top.
      {true,
       {0, 255, 1, 1, 1, 1, 1, 1, 1, 255},
       {0, 255, 0, 0, 0, 0, 0, 0, 0, 255},
       {0, 255, 247, 247, 247, 247, 247, 247, 247, 255},
       {0, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colored ? "colored" : "plain");
    TQuivSpectrumPanel fresh(&window);
    fresh.resize(250, 60);
    fresh.SetColoredSpectrums(c.colored);
    Draw(fresh, SpectrumFrame());
    ASSERT_TRUE(Draw(fresh, SpectrumFrame(kLoud)));
    const std::pair<int, const std::vector<int>*> rows[] = {
        {0, &c.row0}, {1, &c.row1}, {58, &c.row58}, {59, &c.row59}};
    for (const auto& [row, expected] : rows) {
      for (int x = 0; x < 10; ++x)
        EXPECT_EQ(BarByte(fresh, x, row), (*expected)[x]) << "row " << row << " x " << x;
    }
    // The last band ends in the last column the area has.
    EXPECT_EQ(BarByte(fresh, 239, 0), 255);
    EXPECT_EQ(BarByte(fresh, 230, 0), 0) << "each band starts with a gap";
  }
}

TEST_F(SpectrumPanelTest, AFallingPeakSinksARowAFrameAndKeepsDrawingUntilItIsDown) {
  panel->resize(250, 40);
  Draw(*panel, SpectrumFrame());
  ASSERT_TRUE(Draw(*panel, SpectrumFrame(kLoud)));
  // Every peak is at the top row (39); silence lets it sink one row a frame.
  ASSERT_TRUE(Draw(*panel, SpectrumFrame()));
  EXPECT_EQ(BarByte(*panel, 1, 39), 255) << "the peak line where the bar's top was";
  EXPECT_EQ(BarByte(*panel, 9, 39), 255);
  EXPECT_EQ(BarByte(*panel, 0, 39), 0);
  EXPECT_EQ(BarByte(*panel, 10, 39), 0);
  EXPECT_EQ(BarByte(*panel, 1, 0), 0) << "no bar under it";
  int silentDraws = 1;
  for (int frame = 0; frame < 100; ++frame) silentDraws += Draw(*panel, SpectrumFrame());
  EXPECT_EQ(silentDraws, 40) << "39 rows down, and one more frame after the peak is down";
  EXPECT_EQ(BarByte(*panel, 1, 0), 255) << "the peak rests on the bottom row";
  EXPECT_EQ(BarByte(*panel, 1, 1), 0);
}

TEST_F(SpectrumPanelTest, PanelsOfTwoHeightsEachKeepToTheirOwnArea) {
  TQuivSpectrumPanel* low = new TQuivSpectrumPanel(&window);
  low->setGeometry(20, 100, 250, 20);
  for (int frame = 0; frame < 6; ++frame) {
    // Alternate loud and quiet so every frame draws, each panel right after the other.
    const float level = frame % 2 == 0 ? kLoud : 0.001f;
    Draw(*panel, SpectrumFrame(level));
    Draw(*low, SpectrumFrame(level));
  }
  EXPECT_EQ(panel->AreaSize(), QSize(240, 60));
  EXPECT_EQ(low->AreaSize(), QSize(240, 20));
  ASSERT_EQ(panel->Bars().size(), 240u * 60u);
  ASSERT_EQ(low->Bars().size(), 240u * 20u);
  EXPECT_EQ(panel->DrawCount(), 5);
  EXPECT_EQ(low->DrawCount(), 5);
  Draw(*panel, SpectrumFrame(kLoud));
  Draw(*low, SpectrumFrame(kLoud));
  EXPECT_EQ(BarByte(*panel, 1, 58), 255) << "the tall panel's bars reach its own top";
  EXPECT_EQ(BarByte(*low, 1, 18), 255) << "the low panel's bars reach its own top";
}

TEST_F(SpectrumPanelTest, AFailingFrameIsLoggedAndTheNextOneDraws) {
  Draw(*panel, SpectrumFrame());
  panel->DrawSpectrum(100, nullptr);
  EXPECT_EQ(panel->DrawCount(), 0);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("QuivSpectrumPanel: DrawSpectrum failed")));
  EXPECT_TRUE(Draw(*panel, SpectrumFrame())) << "the failure left the panel free to draw";
}

TEST_F(SpectrumPanelTest, ShowsTheBackdropWithTheRedDiagonal) {
  Draw(*panel, SpectrumFrame());
  Draw(*panel, SpectrumFrame(kLoud));
  const QImage picture = testpictures::Grab(panel);
  controlgrabs::SaveGrab(picture, QStringLiteral("TQuivSpectrumPanel"));
  EXPECT_EQ(picture.pixelColor(200, 5), window.PixelAt(20 + 200, 20 + 5));
  EXPECT_EQ(picture.pixelColor(125, 30), QColor(255, 0, 0));
}

}  // namespace
