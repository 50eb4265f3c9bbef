/*
 * Grabs panels as pictures and compares pixels at worked-out positions to tell a stretched picture
 * from one fitted into a centred square. The later tests follow the scaled copy: it is built once,
 * kept across paints and dropped when the picture, the size or the stretch setting changes. A copy
 * may also be made ahead on another thread, and the first paint then takes it if it still matches.
 * Those tests wait for it with ReadyAhead and compare the result with ScaledInPlace, which paints
 * before any events have run.
 */
#include "controls/TImagePanel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "tests/support/PollUntil.h"
#include "tests/support/WidgetPictures.h"

namespace {

using testpictures::Grab;

const QColor kLeft(220, 30, 30), kRight(30, 220, 30);

// Left half one colour, right half another, so a stretch and a fit can be told apart.
QImage TwoHalves(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixelColor(x, y, x < w / 2 ? kLeft : kRight);
  }
  return image;
}

// Scaling may round a channel slightly, so up to 3 steps of difference are accepted in each of
// red, green and blue.
bool NearColour(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
         std::abs(a.blue() - b.blue()) <= 3;
}

TEST(ImagePanel, FittedPictureFillsTheCentredSquare) {
  TImagePanel panel;
  panel.resize(300, 200);
  panel.SetStretch(false);
  // A ground colour unlike both halves: its red of 128 is 92 away from kLeft's 220, so uncovered
  // ground cannot pass for the picture.
  panel.SetColor(QColor(128, 0, 0));
  panel.SetPicture(TwoHalves(300, 200));
  const QImage picture = Grab(&panel);
  // The square's side is the shorter one, 200, and it starts at x (300 - 200) / 2 = 50, so it
  // covers columns 50 to 249. The 300×200 picture fills it completely, without keeping its own
  // proportions.
  EXPECT_TRUE(NearColour(picture.pixelColor(50, 0), kLeft));
  EXPECT_TRUE(NearColour(picture.pixelColor(50, 199), kLeft));
  EXPECT_TRUE(NearColour(picture.pixelColor(249, 199), kRight));
  EXPECT_FALSE(NearColour(picture.pixelColor(49, 100), kLeft));
  EXPECT_FALSE(NearColour(picture.pixelColor(250, 100), kRight));
}

TEST(ImagePanel, FittedPictureInATallPanelIsCentredDownwards) {
  TImagePanel panel;
  panel.resize(100, 160);
  panel.SetStretch(false);
  panel.SetPicture(TwoHalves(50, 50));
  const QImage picture = Grab(&panel);
  // The side is 100 and the top is (160 - 100) / 2 = 30, so rows 30 to 129 are covered and row 29
  // is ground.
  EXPECT_TRUE(NearColour(picture.pixelColor(0, 30), kLeft));
  EXPECT_TRUE(NearColour(picture.pixelColor(99, 129), kRight));
  EXPECT_FALSE(NearColour(picture.pixelColor(0, 29), kLeft));
}

TEST(ImagePanel, StretchedPictureFillsThePanel) {
  TImagePanel panel;
  panel.resize(200, 200);
  // SetStretch is not called, so this also pins stretching as the default.
  panel.SetPicture(TwoHalves(300, 200));
  const QImage picture = Grab(&panel);
  EXPECT_TRUE(NearColour(picture.pixelColor(0, 0), kLeft));
  // The halves meet at x 100; sampling 10 pixels to either side keeps clear of colours blended by
  // smoothing.
  EXPECT_TRUE(NearColour(picture.pixelColor(90, 100), kLeft));
  EXPECT_TRUE(NearColour(picture.pixelColor(110, 100), kRight));
  EXPECT_TRUE(NearColour(picture.pixelColor(199, 199), kRight));
}

TEST(ImagePanel, AutoSizeTakesThePicturesSize) {
  TImagePanel panel;
  panel.resize(50, 50);
  panel.SetAutoSize(true);
  panel.SetPicture(TwoHalves(300, 200));
  const QImage picture = Grab(&panel);
  EXPECT_EQ(panel.size(), QSize(300, 200));
  EXPECT_TRUE(NearColour(Grab(&panel).pixelColor(299, 199), kRight));
}

TEST(ImagePanel, WithoutAPictureShowsItsColour) {
  TImagePanel panel;
  panel.resize(40, 30);
  EXPECT_EQ(Grab(&panel).pixelColor(20, 15), QColor(Qt::black));
  panel.SetColor(QColor(128, 0, 0));
  EXPECT_EQ(Grab(&panel).pixelColor(39, 29), QColor(128, 0, 0));
}

TEST(ImagePanel, ScaledCopyIsKeptUntilSomethingChanges) {
  TImagePanel panel;
  panel.resize(300, 200);
  panel.SetStretch(false);
  panel.SetPicture(TwoHalves(300, 200));
  Grab(&panel);
  Grab(&panel);
  EXPECT_EQ(panel.ScaledCopyBuilds(), 1) << "a fitted copy is kept across paints";
  // The taller panel enlarges the fitted square from 200 to 250, so the kept copy no longer fits.
  panel.resize(300, 250);
  Grab(&panel);
  EXPECT_EQ(panel.ScaledCopyBuilds(), 2);
  panel.SetPicture(TwoHalves(10, 10));
  Grab(&panel);
  Grab(&panel);
  EXPECT_EQ(panel.ScaledCopyBuilds(), 3);
}

// A picture whose every pixel differs from its neighbours, so a copy scaled
// any other way (size, square, smoothing) shows.
QImage Shaded(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    // Multiplying before dividing keeps the integer ramp from collapsing to 0; its largest value,
    // (w - 1) * 255 / w, stays below 255.
    for (int x = 0; x < w; ++x) image.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, (x * y) % 256));
  }
  return image;
}

// Runs the window thread's events until the panel's copy made on a pooled thread is ready.
bool ReadyAhead(TImagePanel& panel) {
  // Callers must assert the result, since a paint that comes before the copy is ready scales in
  // place and the counts they compare would differ.
  return PollUntil([&] {
    QCoreApplication::processEvents();
    return panel.ScaledCopyReadyAhead();
  });
}

struct PanelShape {
  const char* name;
  bool stretch;
  QSize panel;
  QSize picture;
};

const PanelShape kPanelShapes[] = {
    {"stretched and shrunk", true, {200, 120}, {300, 200}},
    {"stretched and grown", true, {240, 90}, {60, 40}},
    {"fitted in a wide panel", false, {300, 200}, {90, 60}},
    {"fitted in a tall panel", false, {100, 160}, {50, 70}},
};

// What the panel shows when it scales its picture as it paints, with no events run between.
QImage ScaledInPlace(const PanelShape& shape, const QImage& picture) {
  TImagePanel panel;
  panel.resize(shape.panel);
  panel.SetStretch(shape.stretch);
  panel.SetPicture(picture);
  const QImage shown = Grab(&panel);
  // Guards the reference itself: had this paint used a copy made ahead, the comparison would prove
  // nothing.
  EXPECT_EQ(panel.ScaledCopiesTakenAhead(), 0);
  return shown;
}

TEST(ImagePanel, FirstPaintTakesTheCopyMadeAheadAndShowsTheSame) {
  for (const PanelShape& shape : kPanelShapes) {
    SCOPED_TRACE(shape.name);
    const QImage picture = Shaded(shape.picture.width(), shape.picture.height());
    TImagePanel panel;
    panel.resize(shape.panel);
    panel.SetStretch(shape.stretch);
    panel.SetPicture(picture);
    ASSERT_TRUE(ReadyAhead(panel));
    const QImage shown = Grab(&panel);
    EXPECT_EQ(panel.ScaledCopiesTakenAhead(), 1);
    // A copy taken from the other thread counts as a build too, so 1 here means the paint did not
    // scale the picture a second time.
    EXPECT_EQ(panel.ScaledCopyBuilds(), 1);
    EXPECT_EQ(shown, ScaledInPlace(shape, picture));
    Grab(&panel);
    EXPECT_EQ(panel.ScaledCopyBuilds(), 1) << "the copy taken is kept across paints";
  }
}

TEST(ImagePanel, ACopyMadeAheadBeforeAChangeIsNotShown) {
  const PanelShape before = kPanelShapes[0];
  const QImage first = Shaded(300, 200);
  const QImage second = Shaded(120, 300);
  // The change is applied once a copy is ready, and the shape and picture after it describe what a
  // fresh panel would show. ScaledInPlace does not read the shape's name or picture size, so those
  // may stay empty.
  struct Change {
    const char* name;
    std::function<void(TImagePanel&)> make;
    PanelShape after;
    QImage picture;
  };
  const Change changes[] = {
      {"another picture", [&](TImagePanel& p) { p.SetPicture(second); }, before, second},
      {"another size", [](TImagePanel& p) { p.resize(210, 130); }, {"", true, {210, 130}, {}}, first},
      {"fitted instead", [](TImagePanel& p) { p.SetStretch(false); }, {"", false, before.panel, {}}, first},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    TImagePanel panel;
    panel.resize(before.panel);
    panel.SetStretch(before.stretch);
    panel.SetPicture(first);
    // The outdated copy must exist before the change, or there would be nothing for the paint to
    // reject.
    ASSERT_TRUE(ReadyAhead(panel));
    change.make(panel);
    // Painted straight after the change without running events, so a new copy made ahead cannot be
    // picked up and the count stays 0.
    const QImage shown = Grab(&panel);
    EXPECT_EQ(panel.ScaledCopiesTakenAhead(), 0);
    EXPECT_EQ(shown, ScaledInPlace(change.after, change.picture));
  }
}

}  // namespace
