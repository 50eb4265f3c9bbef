// The picture list: which of its item and arrows it shows, where, and how a touch on an arrow
// steps through the items without reporting OnItemChanged.

#include "controls/TImageListPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "tests/controls/ControlGrabs.h"
#include "tests/support/ImagePixels.h"
#include "tests/support/WidgetPictures.h"

namespace {

using testpictures::Grab;
using testpictures::Solid;

constexpr int kListW = 500, kListH = 600;
const QColor kUpColour(220, 40, 40), kDownColour(40, 40, 220);
const QColor kItemColours[] = {QColor(30, 180, 30), QColor(200, 200, 30), QColor(30, 200, 200)};
// Arrow pictures of different sizes, so a place computed from the wrong one shows.
constexpr int kUpW = 60, kUpH = 40, kDownW = 80, kDownH = 30;
// Where the arrows land in a kListW × kListH panel.
constexpr int kUpLeft = (kListW - kUpW) / 2, kUpTop = 10;
// With these sizes the down arrow covers x 210 to 289 and y 560 to 589 (600 - 30 - 10 = 560), and
// the up arrow covers x 220 to 279 and y 10 to 49.
constexpr int kDownLeft = (kListW - kDownW) / 2, kDownTop = kListH - kDownH - 10;
// The item's square runs from (100, 150) to (399, 449), clear of both arrows, so all three blocks
// have the black surround that ShowsBlock looks for.
constexpr int kItemLeft = (kListW - 300) / 2, kItemTop = (kListH - 300) / 2;

class ImageListPanelTest : public ::testing::Test {
 protected:
  // Sets the arrow pictures but no items, so a test starts with an empty list and can attach its
  // signal spy before or after adding pictures.
  void SetUp() override {
    panel.resize(kListW, kListH);
    panel.SetUpPicture(Solid(kUpW, kUpH, kUpColour));
    panel.SetDownPicture(Solid(kDownW, kDownH, kDownColour));
  }

  // Three items of odd sizes: each is shown as a 300×300 square whatever its own shape.
  void SetThreePictures() {
    panel.SetPictures(
        {Solid(50, 70, kItemColours[0]), Solid(640, 20, kItemColours[1]), Solid(300, 300, kItemColours[2])});
  }

  // True when the rectangle is all colour and the pixels just outside its four sides are black.
  static bool ShowsBlock(const QImage& picture, const QRect& block, const QColor& colour) {
    // Samples two opposite corners and the centre, then one pixel beyond each side, so a block
    // shifted or missized by a single pixel fails. QRect's right() and bottom() are the last
    // pixels inside, hence the + 1. The block needs a pixel of room on all sides, or these reads
    // would leave the picture.
    const QColor black(Qt::black);
    return picture.pixelColor(block.topLeft()) == colour &&
           picture.pixelColor(block.bottomRight()) == colour &&
           picture.pixelColor(block.center()) == colour &&
           picture.pixelColor(block.left() - 1, block.top()) == black &&
           picture.pixelColor(block.right() + 1, block.bottom()) == black &&
           picture.pixelColor(block.left(), block.top() - 1) == black &&
           picture.pixelColor(block.right(), block.bottom() + 1) == black;
  }
  static bool ShowsUpArrow(const QImage& picture) {
    return ShowsBlock(picture, QRect(kUpLeft, kUpTop, kUpW, kUpH), kUpColour);
  }
  static bool ShowsDownArrow(const QImage& picture) {
    return ShowsBlock(picture, QRect(kDownLeft, kDownTop, kDownW, kDownH), kDownColour);
  }
  static bool ShowsItem(const QImage& picture, int index) {
    return ShowsBlock(picture, QRect(kItemLeft, kItemTop, 300, 300), kItemColours[index]);
  }

  TImageListPanel panel;
};

TEST_F(ImageListPanelTest, WithoutPicturesItShowsOnlyBlack) {
  EXPECT_EQ(panel.ItemIndex(), -1);
  EXPECT_TRUE(panel.GetCurrentPicture().isNull());
  // Both arrow pictures are already set, so an all-black grab proves the arrows stay hidden while
  // there is nothing to step through.
  EXPECT_EQ(imagepixels::CountOther(Grab(&panel), 0xFF000000u), 0);
  EXPECT_EQ(panel.font().family(), QStringLiteral("Tahoma"));
  EXPECT_TRUE(panel.font().bold());
  EXPECT_EQ(panel.font().pointSize(), 16);
  EXPECT_EQ(panel.focusPolicy(), Qt::StrongFocus);
}

TEST_F(ImageListPanelTest, NewPicturesShowTheFirstSquareWithOnlyTheDownArrowAndReportNothing) {
  // The spy is attached before the pictures arrive, so it would catch a report of the index going
  // from -1 to 0.
  QSignalSpy changed(&panel, &TImageListPanel::OnItemChanged);
  SetThreePictures();
  EXPECT_EQ(panel.ItemIndex(), 0);
  EXPECT_EQ(panel.Count(), 3);
  EXPECT_EQ(changed.count(), 0);
  // The first source is 50×70, so this size shows that the panel hands out the squared picture and
  // not the one it was given.
  EXPECT_EQ(panel.GetCurrentPicture().size(), QSize(300, 300));
  const QImage picture = Grab(&panel);
  controlgrabs::SaveGrab(picture, QStringLiteral("TImageListPanel_first"));
  EXPECT_TRUE(ShowsItem(picture, 0));
  EXPECT_TRUE(ShowsDownArrow(picture));
  EXPECT_FALSE(ShowsUpArrow(picture));
  // ShowsUpArrow is also false for an arrow drawn slightly out of place, so the middle of its
  // usual spot is checked for black as well.
  EXPECT_EQ(picture.pixelColor(kUpLeft + kUpW / 2, kUpTop + kUpH / 2), QColor(Qt::black));
}

TEST_F(ImageListPanelTest, ATouchOnTheDownArrowStepsQuietlyAndShowsBothArrows) {
  SetThreePictures();
  QSignalSpy changed(&panel, &TImageListPanel::OnItemChanged);
  // Hits (250, 575), the middle of the down arrow.
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(kListW / 2, kDownTop + kDownH / 2));
  EXPECT_EQ(panel.ItemIndex(), 1);
  EXPECT_EQ(changed.count(), 0) << "a touch does not report OnItemChanged";
  const QImage picture = Grab(&panel);
  controlgrabs::SaveGrab(picture, QStringLiteral("TImageListPanel_middle"));
  EXPECT_TRUE(ShowsItem(picture, 1));
  EXPECT_TRUE(ShowsUpArrow(picture));
  EXPECT_TRUE(ShowsDownArrow(picture));

  // Setting the index from code does report, unlike a touch, so the same spy goes from 0 to 1
  // here.
  panel.SetItemIndex(2);
  EXPECT_EQ(changed.count(), 1);
  const QImage last = Grab(&panel);
  EXPECT_TRUE(ShowsItem(last, 2));
  EXPECT_TRUE(ShowsUpArrow(last));
  EXPECT_FALSE(ShowsDownArrow(last));
}

TEST_F(ImageListPanelTest, OnlyATouchStrictlyInsideAShownArrowSteps) {
  struct Case {
    const char* name;
    int from;
    QPoint at;
    int expected;
    Qt::MouseButton button = Qt::LeftButton;
  };
  const int middle = kListW / 2;
  // Edges do not count as inside. The down arrow spans x 210 to 290 and y 560 to 590 by position
  // plus size, so 210, 290, 560 and 590 all miss while (211, 561) hits. For the up arrow y 49 hits
  // and y 50 misses. The x of 250 lies within both arrows, so those cases depend on y alone.
  const Case cases[] = {
      {"down arrow", 0, {middle, kDownTop + 5}, 1},
      {"just inside the down arrow's corner", 0, {kDownLeft + 1, kDownTop + 1}, 1},
      {"down arrow's left edge", 0, {kDownLeft, kDownTop + 5}, 0},
      {"down arrow's right edge", 0, {kListW - kDownLeft, kDownTop + 5}, 0},
      {"down arrow's top edge", 0, {middle, kDownTop}, 0},
      {"down arrow's bottom edge", 0, {middle, kListH - 10}, 0},
      {"no down arrow on the last item", 2, {middle, kDownTop + 5}, 2},
      {"up arrow", 2, {middle, kUpTop + 5}, 1},
      {"just inside the up arrow's bottom", 1, {middle, kUpTop + kUpH - 1}, 0},
      {"up arrow's bottom edge", 1, {middle, kUpTop + kUpH}, 1},
      {"up arrow's top edge", 1, {middle, kUpTop}, 1},
      {"up arrow's left edge", 1, {kUpLeft, kUpTop + 5}, 1},
      {"no up arrow on the first item", 0, {middle, kUpTop + 5}, 0},
      {"the item itself", 1, {middle, kListH / 2}, 1},
      {"right button", 0, {middle, kDownTop + 5}, 0, Qt::RightButton},
  };
  SetThreePictures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the spy is made: SetItemIndex can report a change itself, and that would be
    // counted as if the touch had caused it.
    panel.SetItemIndex(c.from);
    QSignalSpy changed(&panel, &TImageListPanel::OnItemChanged);
    QTest::mouseClick(&panel, c.button, {}, c.at);
    EXPECT_EQ(panel.ItemIndex(), c.expected);
    EXPECT_EQ(changed.count(), 0);
  }
}

TEST_F(ImageListPanelTest, ATouchOnAnEmptyListChangesNothing) {
  panel.SetItemIndex(0);  // an index with nothing behind it
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(kListW / 2, kDownTop + 5));
  // The index is kept as it was set, neither clamped nor put back to -1, and the touch where the
  // down arrow would be must not step it to 1.
  EXPECT_EQ(panel.ItemIndex(), 0);
  EXPECT_TRUE(panel.GetCurrentPicture().isNull()) << "an index past the end shows nothing";
}

TEST_F(ImageListPanelTest, AnEmptyListDropsTheItemsAndShowsBlackAgain) {
  SetThreePictures();
  // Moves off the first item so that the drop to -1 is seen to start from an index in mid-list.
  panel.SetItemIndex(1);
  panel.SetPictures({});
  EXPECT_EQ(panel.ItemIndex(), -1);
  EXPECT_EQ(panel.Count(), 0);
  EXPECT_TRUE(panel.GetCurrentPicture().isNull());
  EXPECT_EQ(imagepixels::CountOther(Grab(&panel), 0xFF000000u), 0);
}

TEST_F(ImageListPanelTest, OnlyBrowserAndMediaKeysArePassedOnAndOnlyWithItems) {
  struct Case {
    Qt::Key key;
    bool withItems;
    int reported;
  };
  const Case cases[] = {
      {Qt::Key_VolumeUp, true, 1},   {Qt::Key_MediaNext, true, 1}, {Qt::Key_Back, true, 1},
      {Qt::Key_MediaStop, true, 1},  {Qt::Key_A, true, 0},         {Qt::Key_Down, true, 0},
      {Qt::Key_Return, true, 0},     {Qt::Key_MediaPlay, true, 0}, {Qt::Key_VolumeUp, false, 0},
      {Qt::Key_MediaNext, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + (c.withItems ? " with items" : " empty"));
    // The panel is shared by all cases, so each one sets up its own list. Setting the pictures
    // anew also puts the index at 0, which the last check of the loop relies on.
    if (c.withItems) {
      SetThreePictures();
    } else {
      panel.SetPictures({});
    }
    int reported = 0;
    // The lambda holds a reference to this round's counter while the panel outlives the round, so
    // the connection has to be cut before the round ends. Otherwise the next key would write to a
    // dead variable.
    const QMetaObject::Connection counting =
        QObject::connect(&panel, &TImageListPanel::OnKeyDown, [&](QKeyEvent* event) {
          EXPECT_EQ(event->key(), c.key);
          ++reported;
        });
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    // sendEvent delivers at once, so the event on the stack is still alive when the slot reads its
    // key, and the count is final when the call returns.
    QApplication::sendEvent(&panel, &press);
    QObject::disconnect(counting);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(panel.ItemIndex(), c.withItems ? 0 : -1) << "keys never step through the list";
  }
}

}  // namespace
