// The two cover windows on their own: the frame in the skin's border colour,
// the caption's look, the flags they ask of the window manager, and a click
// that parks them.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "controls/TImagePanel.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/WindowParking.h"

namespace {

// TColor keeps red in its lowest byte, so 0x000000FF is a red frame and 0x00FF0000 a blue one.
TEST(CoverWindows, TheBorderColourFramesThePictureWithOnePixel) {
  const struct {
    TColor border;
    QColor edge;
  } cases[] = {{0x000000FF, QColor(255, 0, 0)}, {0x00FF0000, QColor(0, 0, 255)}, {0, QColor(0, 0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.border);
    TCoverForm browse;
    TCoverPlayingForm nowPlaying;
    for (CoverWindow* window : {static_cast<CoverWindow*>(&browse), static_cast<CoverWindow*>(&nowPlaying)}) {
      window->resize(240, 240);
      window->SetBorderColor(c.border);
      // grab() renders the widget without it having to be shown.
      const QImage shot = window->grab().toImage();
      EXPECT_EQ(shot.pixelColor(0, 0), c.edge);
      // Pixel 239 is the last column of the 240 wide window, so the frame is checked on the right
      // side as well as in the corner.
      EXPECT_EQ(shot.pixelColor(239, 120), c.edge);
      EXPECT_EQ(shot.pixelColor(120, 1), QColor(0, 0, 0)) << "the picture starts one pixel in";
    }
  }
}

TEST(CoverWindows, ThePlayingCaptionWearsTheSkinsLookWhenShown) {
  TCoverPlayingForm nowPlaying;
  QLabel* caption = nowPlaying.NowPlayingLabel();
  EXPECT_EQ(caption->text(), QStringLiteral("Now playing"));
  EXPECT_EQ(caption->height(), 16);
  // The default look: dark grey under orange bold text.
  EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(0x44, 0x44, 0x44));
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 128, 64));
  EXPECT_TRUE(caption->font().bold());

  // The colour inside the font text becomes the caption's text colour; 0x0000FF00 is pure green in
  // either byte order.
  TFontSpec font = *ParseFontSpec(QStringLiteral("Arial, -15, fsItalic, 0x0000FF00"));
  nowPlaying.SetCaptionLook(0x00102030, font);
  // The new look is checked only once the window has been shown, so the test does not promise it
  // any earlier.
  nowPlaying.show();
  // The bytes of 0x00102030 read from the low end: red 0x30, green 0x20, blue 0x10.
  EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(0x30, 0x20, 0x10));
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  EXPECT_TRUE(caption->font().italic());
  nowPlaying.hide();
}

// The flags and start sizes must hold from construction on, as neither window is shown here.
TEST(CoverWindows, BothAskForABorderlessWindowOnTop) {
  TCoverForm browse;
  TCoverPlayingForm nowPlaying;
  for (QWidget* window : {static_cast<QWidget*>(&browse), static_cast<QWidget*>(&nowPlaying)}) {
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // True for a top-level window, false for a widget embedded in a parent.
    EXPECT_TRUE(window->isWindow());
  }
  EXPECT_EQ(browse.size(), QSize(240, 240));
  EXPECT_EQ(nowPlaying.size(), QSize(273, 187));
}

TEST(CoverWindows, AClickOnThePictureOrTheCaptionParksTheWindow) {
  TCoverForm browse;
  TCoverPlayingForm nowPlaying;
  // The click goes to the child widget, while the effect is checked on the window around it.
  const struct {
    QWidget* window;
    QWidget* clicked;
  } cases[] = {{&browse, browse.CoverImage()},
               {&nowPlaying, nowPlaying.CoverImageSmall()},
               {&nowPlaying, nowPlaying.NowPlayingLabel()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked->objectName().toStdString());
    // Two rows share the playing window, which the earlier row leaves parked and hidden, so each
    // row has to place it again. The two assertions after this make sure the click starts from a
    // visible, unparked window.
    WindowParking::Place(c.window, QRect(100, 50, 273, 240));
    ASSERT_FALSE(WindowParking::IsParked(c.window));
    ASSERT_TRUE(c.window->isVisible());
    // The right button comes first, while the window is still placed; after the left click the
    // check would prove nothing.
    QTest::mouseClick(c.clicked, Qt::RightButton);
    EXPECT_FALSE(WindowParking::IsParked(c.window)) << "only the left button";
    QTest::mouseClick(c.clicked, Qt::LeftButton);
    EXPECT_TRUE(WindowParking::IsParked(c.window));
    // Parked means both moved to x -6000 and hidden.
    EXPECT_EQ(c.window->x(), -6000);
    EXPECT_FALSE(c.window->isVisible());
  }
}

}  // namespace
