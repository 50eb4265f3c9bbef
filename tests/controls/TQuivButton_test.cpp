/*
 * Checks how a picture button takes its size, picks the face it paints, follows the pointer and
 * shows the background behind it. The tests set the pictures and then the scale, feed input by
 * calling MouseMove, MouseDown and PaintTimerFired directly or through QTest, and read the result
 * from a grabbed picture or from the button's state. Solid colours stand for the faces, so one
 * pixel tells which was painted. Hover begins and ends with moves, while the timer tick catches a
 * pointer that left without one; PointerAt gives the tick a position that the test changes.
 */
#include "controls/TQuivButton.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "tests/support/WidgetPictures.h"
#include "tests/support/ControlSeams.h"

namespace {

using testpictures::Grab;
using testpictures::Solid;

const QColor kNormal(200, 40, 40), kHover(40, 200, 40), kPressed(40, 40, 200), kDisabled(120, 120, 0);

TEST(QuivButtonFace, PictureWithoutTitleGivesThePictureSize) {
  TQuivButton button;
  button.SetImage(Solid(64, 64, kNormal));
  button.SetScaleFactor(1.0f, 1.0f);
  EXPECT_EQ(button.size(), QSize(64, 64));
  const QImage picture = Grab(&button);
  EXPECT_EQ(picture.pixelColor(0, 0), kNormal);
  EXPECT_EQ(picture.pixelColor(63, 63), kNormal);
}

TEST(QuivButtonFace, ScaleSizesThePicture) {
  TQuivButton button;
  button.SetImage(Solid(40, 30, kNormal));
  // Width and height have their own factors: 40 * 1.5 = 60 and 30 * 2 = 60.
  button.SetScaleFactor(1.5f, 2.0f);
  EXPECT_EQ(button.size(), QSize(60, 60));
}

TEST(QuivButtonFace, WideCaptionCentresThePictureAboveItsBox) {
  TQuivButton button;
  button.Title = QStringLiteral("A caption much wider than its picture");
  button.FontSize = 14;
  button.SetImage(Solid(40, 40, kNormal));
  button.SetScaleFactor(1.0f, 1.0f);
  ASSERT_GT(button.width(), 40 + 10);
  ASSERT_GT(button.height(), 40);
  const QImage picture = Grab(&button);
  int first = -1, last = -1;
  for (int x = 0; x < picture.width(); ++x) {
    if (picture.pixelColor(x, 20) == kNormal) {
      if (first < 0) first = x;
      last = x;
    }
  }
  // Integer halving puts the odd pixel on the right: at a width of 201 the picture covers columns
  // 80 to 119.
  EXPECT_EQ(first, (button.width() - 40) / 2);
  EXPECT_EQ(last, first + 39);
  // The caption box lies under the picture across the whole width.
  const QColor box = picture.pixelColor(2, 40 + (button.height() - 40) / 2);
  EXPECT_GT(box.alpha(), 100);
  EXPECT_LT(box.red(), 60);
}

// Which face shows, by state and by which pictures the skin has.
struct FaceCase {
  const char* name;
  bool enabled, pressed, hovering, hasHover, hasDisabled;
  QColor expected;
};

class QuivButtonFaceOrder : public ::testing::TestWithParam<FaceCase> {};

TEST_P(QuivButtonFaceOrder, ShowsTheFirstFaceThatApplies) {
  const FaceCase& c = GetParam();
  TQuivButton button;
  button.SetImage(Solid(32, 32, kNormal));
  if (c.hasHover) button.SetImageOver(Solid(32, 32, kHover));
  button.SetImagePress(Solid(32, 32, kPressed));
  if (c.hasDisabled) button.SetImageDisabled(Solid(32, 32, kDisabled));
  button.SetScaleFactor(1.0f, 1.0f);
  // Input comes before setEnabled, so a disabled case can hold a pressed and hovering button. The
  // order shown is disabled, pressed, hover, normal, and a disabled or hovered button with no
  // picture for that state falls back to the normal one.
  if (c.hovering) button.MouseMove(16, 16);
  if (c.pressed) button.MouseDown();
  button.setEnabled(c.enabled);
  EXPECT_EQ(Grab(&button).pixelColor(16, 16), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, QuivButtonFaceOrder,
    ::testing::Values(FaceCase{"Normal", true, false, false, true, true, kNormal},
                      FaceCase{"Hover", true, false, true, true, true, kHover},
                      FaceCase{"HoverWithoutPicture", true, false, true, false, true, kNormal},
                      FaceCase{"PressedBeatsHover", true, true, true, true, true, kPressed},
                      FaceCase{"DisabledBeatsPressed", false, true, true, true, true, kDisabled},
                      FaceCase{"DisabledWithoutPicture", false, false, false, true, false, kNormal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuivButtonInput, HeldPressRepaintsWithThePressedFace) {
  QWidget window;
  window.resize(200, 200);
  auto* button = new TQuivButton(&window);
  button->SetImage(Solid(32, 32, kNormal));
  button->SetImagePress(Solid(32, 32, kPressed));
  button->SetScaleFactor(1.0f, 1.0f);
  int clicks = 0;
  QObject::connect(button, &TQuivButton::OnClick, [&] { ++clicks; });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      // Returning false after counting lets the paint event go on to the button.
      paints += event->type() == QEvent::Paint;
      return false;
    }
  } counter;
  button->installEventFilter(&counter);
  // Paints left over from showing the window are handled here and then dropped from the count, so
  // what is counted later comes from the press.
  QCoreApplication::processEvents();
  counter.paints = 0;

  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(16, 16));
  QCoreApplication::processEvents();
  EXPECT_GT(counter.paints, 0) << "the press repaints by itself";
  EXPECT_EQ(Grab(button).pixelColor(16, 16), kPressed);
  EXPECT_EQ(clicks, 0);

  // The click belongs to the release: the count is 0 while the button is held and 1 after letting
  // go.
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(16, 16));
  EXPECT_EQ(Grab(button).pixelColor(16, 16), kNormal);
  EXPECT_EQ(clicks, 1);
}

TEST(QuivButtonInput, HoverIgnoresAFivePixelMargin) {
  TQuivButton button;
  button.SetImage(Solid(40, 30, kNormal));
  button.SetScaleFactor(1.0f, 1.0f);
  // On a 40 by 30 button the hover area is 5 < x < 35 and 5 < y < 25; the limits themselves are
  // outside.
  const struct {
    QPoint at;
    bool hovering;
  } cases[] = {{{5, 15}, false}, {{6, 15}, true}, {{34, 15}, true}, {{35, 15}, false},
               {{20, 5}, false}, {{20, 6}, true}, {{20, 24}, true}, {{20, 25}, false}};
  for (const auto& c : cases) {
    button.MouseMove(c.at.x(), c.at.y());
    EXPECT_EQ(button.Hovering(), c.hovering) << c.at.x() << "," << c.at.y();
  }
}

TEST(QuivButtonInput, PointerThatLeftEndsTheHoverOnTheNextTick) {
  QWidget window;
  auto* button = new TQuivButton(&window);
  button->HoverTimer().stop();
  button->SetImage(Solid(40, 30, kNormal));
  button->SetScaleFactor(1.0f, 1.0f);
  // The button covers columns 100 to 139; the tick also counts 140 = 100 + 40 as inside and ends
  // the hover at 141. It applies no inner margin, unlike MouseMove, which gives up 5 px before the
  // edge.
  button->move(100, 50);
  QPoint pointer(120, 60);
  const PointerAt pointerAt(pointer);
  button->SetPointerSource(&pointerAt);
  button->MouseMove(20, 10);
  ASSERT_TRUE(button->Hovering());

  pointer = QPoint(140, 80);  // on the right and bottom edges: still inside
  button->PaintTimerFired();
  EXPECT_TRUE(button->Hovering());
  pointer = QPoint(141, 60);
  button->PaintTimerFired();
  EXPECT_FALSE(button->Hovering());
}

TEST(QuivButtonBackground, SliceBehindTheButtonShowsThroughAndNoneHides) {
  QWidget window;
  window.resize(300, 300);
  auto* button = new TQuivButton(&window);
  button->SetImage(Solid(64, 64, Qt::transparent));
  button->SetScaleFactor(2.0f, 2.0f);
  ASSERT_EQ(button->size(), QSize(128, 128));
  button->move(50, 40);
  button->hide();

  // Design-size background: red left of column 30, blue from it on. The button
  // at screen x 50 starts at design column 25, so its first 10 screen columns are red.
  QImage background = Solid(150, 150, Qt::blue);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 30; ++x) background.setPixelColor(x, y, Qt::red);
  }
  // isVisible() needs a visible parent too, so the window is shown before the background brings
  // the button back.
  window.show();
  button->SetBackgroundImage(background);
  EXPECT_TRUE(button->isVisible());
  const QImage picture = Grab(button);
  // Two screen pixels make one design column: x = 4 reads column 25 + 2 = 27, red, and x = 16
  // reads 25 + 8 = 33, blue.
  EXPECT_EQ(picture.pixelColor(4, 60), QColor(Qt::red));
  EXPECT_EQ(picture.pixelColor(16, 60), QColor(Qt::blue));

  button->SetBackgroundImage(QImage());
  EXPECT_FALSE(button->isVisible());
}

}  // namespace

// The hover tick has work only while the pointer is over the button: an idle button wakes nobody.
TEST(QuivButtonInput, HoverTickRunsOnlyWhileHovering) {
  QWidget window;
  auto* button = new TQuivButton(&window);
  button->SetImage(Solid(40, 30, kNormal));
  button->SetScaleFactor(1.0f, 1.0f);
  button->move(100, 50);
  QPoint pointer(120, 60);
  const PointerAt pointerAt(pointer);
  button->SetPointerSource(&pointerAt);
  EXPECT_FALSE(button->HoverTimer().isActive());

  button->MouseMove(20, 10);
  EXPECT_TRUE(button->HoverTimer().isActive());
  // The timer starts with the hover and stops with it on both ways out: the tick that finds the
  // pointer gone, and a move outside the hover area.
  pointer = QPoint(300, 300);  // left without a move over the button
  button->PaintTimerFired();
  EXPECT_FALSE(button->Hovering());
  EXPECT_FALSE(button->HoverTimer().isActive());

  button->MouseMove(20, 10);
  ASSERT_TRUE(button->HoverTimer().isActive());
  button->MouseMove(0, 0);  // a move off the button ends the hover and its tick
  EXPECT_FALSE(button->HoverTimer().isActive());
}
