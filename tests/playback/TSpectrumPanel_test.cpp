// The classic spectrum panel: its layout and colour table, the bars and falling peaks it draws
// over the skin's background, the frames it skips, and the background slice behind it.

#include "playback/TSpectrumPanel.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "controls/SpectrumBands.h"
#include "tests/support/WidgetPictures.h"

namespace {

const QColor kBack(20, 40, 90);

std::vector<float> Silence() { return std::vector<float>(SpectrumBands::kValues, 0.0f); }

std::vector<float> Tone(int index, float value) {
  std::vector<float> data = Silence();
  data[index] = value;
  return data;
}

class SpectrumPanelTest : public ::testing::Test {
 protected:
  // A w x h panel at the corner of a window with a plain background, past its first tick, which
  // only lays it out.
  TSpectrumPanel* Panel(int w, int h) {
    window.resize(2000, 1200);
    auto* panel = new TSpectrumPanel(&window);
    panel->setGeometry(0, 0, w, h);
    panel->SetBackgroundImage(testpictures::Solid(2000, 1200, kBack));
    const std::vector<float> silence = Silence();
    EXPECT_FALSE(panel->DrawSpectrum(-1, silence.data()));
    return panel;
  }

  static bool Draw(TSpectrumPanel* panel, const std::vector<float>& data,
                   int count = SpectrumBands::kValues) {
    return panel->DrawSpectrum(count, data.data());
  }

  // Pixel of the last frame as an opaque colour's QRgb.
  static QRgb At(TSpectrumPanel* panel, int x, int y) { return panel->Frame().pixel(x, y); }

  QWidget window;
};

TEST_F(SpectrumPanelTest, StartsHiddenAtItsDefaultSizeWithOpaqueBlackColours) {
  TSpectrumPanel panel;
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(panel.size(), QSize(120, 60));
  EXPECT_EQ(panel.Bands(), 8);
  EXPECT_FALSE(panel.ColoredSpectrums());
  EXPECT_EQ(panel.StartColor(), QColor(233, 203, 114));
  EXPECT_EQ(panel.MiddleColor(), QColor(216, 94, 52));
  EXPECT_EQ(panel.StopColor(), QColor(185, 36, 37));
  EXPECT_EQ(panel.Alpha(), 255);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(panel.TableColor(i), qRgb(0, 0, 0)) << i;
}

TEST_F(SpectrumPanelTest, LayoutFitsWholeCellsInAWidthRoundedToEightAndCentresThem) {
  struct Case {
    int width;
    int bands;
    int margin;
  };
  const Case cases[] = {{800, 53, 2}, {626, 41, 5}, {1920, 128, 0}, {120, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TSpectrumPanel panel;
    panel.resize(c.width, 60);
    panel.SetupSpectrum();
    EXPECT_EQ(panel.Bands(), c.bands);
    EXPECT_EQ(panel.Margin(), c.margin);
  }
}

TEST_F(SpectrumPanelTest, ColourTableRunsFromStartThroughMiddleToStopWithTheAlpha) {
  for (const int alpha : {255, 200}) {
    SCOPED_TRACE(alpha);
    TSpectrumPanel panel;
    panel.SetColors(QColor(233, 203, 114), QColor(216, 94, 52), QColor(185, 36, 37), alpha);
    panel.SetupSpectrum();
    EXPECT_EQ(panel.TableColor(0), qRgba(0, 0, 0, alpha));
    EXPECT_EQ(panel.TableColor(1), qRgba(233, 203, 114, alpha));
    // 63 steps of 1/127 of the way, truncated: 224.6, 148.9, 83.2.
    EXPECT_EQ(panel.TableColor(64), qRgba(224, 148, 83, alpha));
    EXPECT_EQ(panel.TableColor(127), qRgba(216, 94, 52, alpha));
    EXPECT_EQ(panel.TableColor(255), qRgba(216, 94, 52, alpha));
    const QColor last = QColor::fromRgba(panel.TableColor(254));
    EXPECT_NEAR(last.red(), 185, 1);
    EXPECT_NEAR(last.green(), 36, 1);
    EXPECT_NEAR(last.blue(), 37, 1);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(qAlpha(panel.TableColor(i)), alpha) << i;
  }
}

TEST_F(SpectrumPanelTest, AQuietToneDrawsEveryOtherRowOfItsBarOverTheBackground) {
  // 626 pixels: 41 bands, margin 5. Band 0 reads index 0 alone: 0.1 gives a bar of 29.
  TSpectrumPanel* panel = Panel(626, 60);
  const int m = panel->Margin();
  ASSERT_EQ(m, 5);
  ASSERT_TRUE(Draw(panel, Tone(0, 0.1f)));
  EXPECT_EQ(panel->Peak(0), 29);
  const QRgb line = panel->TableColor(255), back = kBack.rgb();
  for (int y = 0; y < 60; ++y) {
    const bool barRow = y >= 31 && (59 - y) % 2 == 0;
    SCOPED_TRACE(y);
    EXPECT_EQ(At(panel, m, y), back);
    for (int x = m + 1; x <= m + 13; ++x) ASSERT_EQ(At(panel, x, y), barRow ? line : back) << x;
    EXPECT_EQ(At(panel, m + 14, y), back);
  }
  // The widget shows that frame.
  const QImage shown = testpictures::Grab(panel);
  EXPECT_EQ(shown.pixel(m + 7, 59), line);
  EXPECT_EQ(shown.pixel(m + 7, 58), back);
}

TEST_F(SpectrumPanelTest, ColouredBarsGetAnOutlineAndARowColourFromTheTable) {
  TSpectrumPanel* panel = Panel(626, 60);
  const int m = panel->Margin();
  panel->SetColoredSpectrums(true);
  ASSERT_TRUE(Draw(panel, Tone(0, 0.1f)));
  const QRgb outline = panel->TableColor(255), back = kBack.rgb();
  // Outline along the top (row 30) and down both sides; above it background.
  for (int x = m; x <= m + 13; ++x) {
    EXPECT_EQ(At(panel, x, 30), outline) << x;
    EXPECT_EQ(At(panel, x, 29), back) << x;
  }
  for (int y = 30; y < 60; ++y) EXPECT_EQ(At(panel, m, y), outline) << y;
  // Line k of the bar (row 59 - k) in entry k * 255 / 60 + 1; between them background and the
  // right outline.
  for (int k = 0; k <= 28; k += 2) {
    SCOPED_TRACE(k);
    const QRgb shade = panel->TableColor(k * 255 / 60 + 1);
    for (int x = m + 1; x <= m + 13; ++x) ASSERT_EQ(At(panel, x, 59 - k), shade) << x;
    if (58 - k > 30) {
      EXPECT_EQ(At(panel, m + 7, 58 - k), back);
    }
    EXPECT_EQ(At(panel, m + 13, 58 - k), outline);
  }
  EXPECT_EQ(At(panel, m + 1, 59), qRgb(233, 203, 114));
}

TEST_F(SpectrumPanelTest, TranslucentBarsBlendOverTheBackground) {
  TSpectrumPanel* panel = Panel(120, 60);
  panel->SetColors(QColor(233, 203, 114), QColor(216, 94, 52), QColor(185, 36, 37), 200);
  panel->SetupSpectrum();
  ASSERT_TRUE(Draw(panel, Tone(0, 0.1f)));
  // 200/255 of the middle colour over 55/255 of the background, the picture staying opaque.
  const QColor bar = panel->Frame().pixelColor(7, 59);
  EXPECT_EQ(bar.alpha(), 255);
  EXPECT_NEAR(bar.red(), (216 * 200 + 20 * 55) / 255, 1);
  EXPECT_NEAR(bar.green(), (94 * 200 + 40 * 55) / 255, 1);
  EXPECT_NEAR(bar.blue(), (52 * 200 + 90 * 55) / 255, 1);
}

TEST_F(SpectrumPanelTest, InSilencePeaksFallAPixelAFrameAndDrawingStopsOnceTheyRest) {
  TSpectrumPanel* panel = Panel(120, 60);
  const QRgb line = panel->TableColor(255), back = kBack.rgb();
  // Every band at full height: peaks at 59.
  ASSERT_TRUE(Draw(panel, std::vector<float>(SpectrumBands::kValues, 1.0f)));
  for (int b = 0; b < 8; ++b) ASSERT_EQ(panel->Peak(b), 59);
  const std::vector<float> silence = Silence();
  for (int frame = 1; frame <= 59; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(Draw(panel, silence, -1));
    // The line stands where the peak was, one row lower each frame; no bar beneath it.
    for (int b = 0; b < 8; ++b) ASSERT_EQ(panel->Peak(b), 59 - frame);
    EXPECT_EQ(At(panel, 7 * 15, frame - 1), line);
    EXPECT_EQ(At(panel, 7 * 15 + 13, frame - 1), line);
    EXPECT_EQ(At(panel, 7 * 15 + 5, frame), back);
    EXPECT_EQ(At(panel, 7 * 15 + 5, 59), back);
  }
  // One frame more draws the peaks resting on the floor, then the frame stays as it is.
  ASSERT_TRUE(Draw(panel, silence, -1));
  EXPECT_EQ(At(panel, 5, 59), line);
  EXPECT_EQ(At(panel, 5, 58), back);
  const QImage rested = panel->Frame().copy();
  for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(Draw(panel, silence, -1)) << tick;
  EXPECT_EQ(panel->Frame(), rested);
}

// At rest only once a frame of silence found nothing to draw; whatever calls for another frame
// takes the rest away until that frame is drawn.
TEST_F(SpectrumPanelTest, ItRestsOnceSilenceDrawsNothingAndAnythingThatNeedsAFrameEndsTheRest) {
  struct Case {
    const char* name;
    void (*change)(TSpectrumPanel*);
  };
  const Case cases[] = {
      {"a sound", [](TSpectrumPanel* p) { p->DrawSpectrum(SpectrumBands::kValues, Tone(0, 1.0f).data()); }},
      {"a resize", [](TSpectrumPanel* p) { p->resize(300, 60); }},
      {"a new layout", [](TSpectrumPanel* p) { p->SetupSpectrum(); }},
      {"a new band count", [](TSpectrumPanel* p) { p->SetBands(4); }},
      {"coloured bars", [](TSpectrumPanel* p) { p->SetColoredSpectrums(true); }},
      {"a new background",
       [](TSpectrumPanel* p) { p->SetBackgroundImage(testpictures::Solid(2000, 1200, Qt::red)); }},
      {"a plug-in's frame", [](TSpectrumPanel* p) { p->ShowFrame(testpictures::Solid(4, 4, Qt::magenta)); }},
  };
  const std::vector<float> silence = Silence();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSpectrumPanel* panel = Panel(120, 60);
    EXPECT_FALSE(panel->AtRest()) << "laid out, nothing drawn yet";
    ASSERT_TRUE(Draw(panel, std::vector<float>(SpectrumBands::kValues, 1.0f)));
    int frames = 0;
    while (Draw(panel, silence, -1)) {
      EXPECT_FALSE(panel->AtRest());
      ASSERT_LT(++frames, 100);
    }
    EXPECT_TRUE(panel->AtRest());
    c.change(panel);
    EXPECT_FALSE(panel->AtRest());
    // Silence until it rests again: a frame or more is drawn first (a resize only lays out).
    frames = 0;
    while (!panel->AtRest()) {
      Draw(panel, silence, -1);
      ASSERT_LT(++frames, 100);
    }
    EXPECT_GE(frames, 2);
    delete panel;
  }
}

TEST_F(SpectrumPanelTest, FramesReuseOnePictureOnceLaidOut) {
  TSpectrumPanel* panel = Panel(120, 60);
  std::vector<float> data(SpectrumBands::kValues, 1.0f);
  ASSERT_TRUE(Draw(panel, data));
  const uchar* pixels = panel->Frame().constBits();
  for (int frame = 0; frame < 3; ++frame) {
    data[0] += 1.0f;
    ASSERT_TRUE(Draw(panel, data));
    testpictures::Grab(panel);
    EXPECT_EQ(panel->Frame().constBits(), pixels) << frame;
  }
}

TEST_F(SpectrumPanelTest, AfterAResizeTheFirstTickOnlyLaysOut) {
  TSpectrumPanel* panel = Panel(120, 60);
  const std::vector<float> loud(SpectrumBands::kValues, 1.0f);
  ASSERT_TRUE(Draw(panel, loud));
  panel->resize(626, 60);
  EXPECT_FALSE(Draw(panel, loud));
  EXPECT_EQ(panel->Bands(), 41);
  // No bars until the next tick, which draws them though the sound is the same.
  EXPECT_EQ(testpictures::Grab(panel).pixel(5 + 7, 59), kBack.rgb());
  ASSERT_TRUE(Draw(panel, loud));
  EXPECT_EQ(At(panel, 5 + 7, 59), panel->TableColor(255));
  EXPECT_EQ(panel->Frame().size(), QSize(626, 60));
}

TEST_F(SpectrumPanelTest, AChangeAnywhereTheBandsReadRedrawsAndNothingElseDoes) {
  // 800 pixels: 53 bands reading indices 0..791.
  struct Case {
    int index;
    int count;  // values the read filled; those past it count as silence
    bool drawn;
  };
  const Case cases[] = {
      {0, 2048, true},   {511, 2048, true},  {600, 2048, true},   {700, 2048, true},
      {791, 2048, true}, {792, 2048, false}, {2047, 2048, false}, {650, 600, false},
      {650, 651, true},  {0, 0, false},      {0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " count " << c.count);
    TSpectrumPanel* panel = Panel(800, 60);
    ASSERT_TRUE(Draw(panel, Silence()));
    ASSERT_FALSE(Draw(panel, Silence()));
    EXPECT_EQ(Draw(panel, Tone(c.index, 0.5f), c.count), c.drawn);
    delete panel;
  }
}

TEST_F(SpectrumPanelTest, SteadySoundKeepsDrawingWhileAPeakStandsAboveTheFloor) {
  TSpectrumPanel* panel = Panel(120, 60);
  const std::vector<float> tone = Tone(0, 0.1f);
  ASSERT_TRUE(Draw(panel, tone));
  for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(Draw(panel, tone)) << tick;
  EXPECT_EQ(panel->Peak(0), 29);
}

TEST_F(SpectrumPanelTest, BackgroundIsTheSliceOfTheSkinBehindThePanelAtTheSkinsScale) {
  // A skin picture red all over but for four coloured quarters around design place (50, 25),
  // 60 x 30: the panel at (100, 50) of a window shown at twice the design size.
  QImage skin = testpictures::Solid(400, 200, Qt::red);
  {
    QPainter painter(&skin);
    painter.fillRect(50, 25, 30, 15, Qt::green);
    painter.fillRect(80, 25, 30, 15, Qt::blue);
    painter.fillRect(50, 40, 30, 15, Qt::yellow);
    painter.fillRect(80, 40, 30, 15, Qt::white);
  }
  struct Corner {
    QPoint at;
    QColor colour;
  };
  const Corner corners[] = {{{2, 2}, Qt::green},    {{117, 2}, Qt::blue},  {{2, 57}, Qt::yellow},
                            {{117, 57}, Qt::white}, {{30, 15}, Qt::green}, {{90, 45}, Qt::white}};
  QWidget scaled;
  scaled.resize(800, 400);
  auto* panel = new TSpectrumPanel(&scaled);
  panel->setGeometry(100, 50, 120, 60);
  panel->SetScaleFactor(2.0f, 2.0f);
  panel->SetBackgroundImage(skin);
  const QImage shown = testpictures::Grab(panel);
  for (const Corner& c : corners) EXPECT_EQ(shown.pixelColor(c.at), c.colour) << c.at.x() << "," << c.at.y();

  // A picture set before any scale factor is cut at scale 1: the panel's own place.
  QWidget unscaled;
  unscaled.resize(400, 200);
  auto* early = new TSpectrumPanel(&unscaled);
  early->setGeometry(50, 25, 60, 30);
  early->SetBackgroundImage(skin);
  const QImage plain = testpictures::Grab(early);
  EXPECT_EQ(plain.pixelColor(1, 1), QColor(Qt::green));
  EXPECT_EQ(plain.pixelColor(58, 28), QColor(Qt::white));
}

TEST_F(SpectrumPanelTest, ANullBackgroundHidesThePanel) {
  TSpectrumPanel* panel = Panel(120, 60);
  ASSERT_TRUE(Draw(panel, Tone(0, 0.1f)));
  ASSERT_FALSE(panel->isHidden());
  panel->SetBackgroundImage(QImage());
  EXPECT_TRUE(panel->isHidden());
}

TEST_F(SpectrumPanelTest, WithoutABackgroundTheBarsStandOnTransparencyAndALayoutKeepsThePanelShown) {
  TSpectrumPanel panel;
  panel.resize(120, 60);
  panel.show();
  panel.SetupSpectrum();
  EXPECT_FALSE(panel.isHidden());
  const std::vector<float> tone = Tone(0, 0.1f);
  EXPECT_FALSE(panel.DrawSpectrum(SpectrumBands::kValues, tone.data()));
  ASSERT_TRUE(panel.DrawSpectrum(SpectrumBands::kValues, tone.data()));
  EXPECT_FALSE(panel.isHidden());
  EXPECT_EQ(panel.Frame().pixel(7, 59), panel.TableColor(255));
  EXPECT_EQ(panel.Frame().pixel(7, 58), qRgba(0, 0, 0, 0));
}

TEST_F(SpectrumPanelTest, NewBandCountsGetTheirOwnPeaksOnTheNextFrame) {
  TSpectrumPanel* panel = Panel(120, 60);
  const std::vector<float> loud(SpectrumBands::kValues, 1.0f);
  ASSERT_TRUE(Draw(panel, loud));
  // More bands than the panel has room for, then fewer: the bars past the edge are cut off.
  for (const int bands : {20, 3}) {
    SCOPED_TRACE(bands);
    panel->SetBands(bands);
    EXPECT_EQ(panel->Peak(0), -1);
    ASSERT_TRUE(Draw(panel, loud));
    EXPECT_EQ(panel->Peak(bands - 1), 59);
    EXPECT_EQ(panel->Peak(bands), -1);
  }
  EXPECT_EQ(At(panel, 2 * 15 + 5, 59), panel->TableColor(255));
  EXPECT_EQ(At(panel, 3 * 15 + 5, 59), kBack.rgb());
}

TEST_F(SpectrumPanelTest, APluginFrameFillsThePanelUntilTheNextSpectrumFrame) {
  TSpectrumPanel* panel = Panel(120, 60);
  ASSERT_TRUE(Draw(panel, Silence()));
  ASSERT_FALSE(Draw(panel, Silence()));
  panel->hide();
  panel->ShowFrame(testpictures::Solid(4, 4, Qt::magenta));
  EXPECT_FALSE(panel->isHidden());
  const QImage plugin = testpictures::Grab(panel);
  EXPECT_EQ(plugin.pixelColor(0, 0), QColor(Qt::magenta));
  EXPECT_EQ(plugin.pixelColor(119, 59), QColor(Qt::magenta));
  // The spectrum takes the panel back, drawing even silence it drew before.
  ASSERT_TRUE(Draw(panel, Silence()));
  const QImage spectrum = testpictures::Grab(panel);
  EXPECT_EQ(spectrum.pixelColor(60, 10), kBack);
}

}  // namespace

// A paused song's bars: the same sound frame after frame stands still once the peaks above the
// bars have fallen onto them, and the frames after that are the same picture.
TEST_F(SpectrumPanelTest, TheSameSoundStandsStillOnceItsPeaksHaveFallenOntoTheBars) {
  TSpectrumPanel* panel = Panel(120, 60);
  const std::vector<float> loud(SpectrumBands::kValues, 1.0f);
  const std::vector<float> paused = Tone(3, 0.3f);
  ASSERT_TRUE(Draw(panel, loud));
  EXPECT_FALSE(panel->StandsStill());
  int frames = 0;
  while (!panel->StandsStill()) {
    Draw(panel, paused);
    ASSERT_LT(++frames, 200);
  }
  EXPECT_GE(frames, 3) << "the peaks fell in one frame";
  const QImage still = panel->Frame().copy();
  Draw(panel, paused);
  EXPECT_EQ(panel->Frame(), still);
  EXPECT_TRUE(panel->StandsStill());
  // Another sound, or a setting, ends it.
  Draw(panel, Tone(3, 0.6f));
  EXPECT_FALSE(panel->StandsStill());
  while (!panel->StandsStill()) {
    Draw(panel, Tone(3, 0.6f));
    ASSERT_LT(++frames, 400);
  }
  panel->SetColoredSpectrums(true);
  EXPECT_FALSE(panel->StandsStill());
  delete panel;
}
