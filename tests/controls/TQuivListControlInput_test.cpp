// The list control's input with a stepped clock and stepped ticks: drags and
// flings, the arrow hover, the touch pan, the wheel, page moves and keys.
// No painting: the rows are 50 pixels high and the bands are empty.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QTouchEvent>
#include <QWheelEvent>
#include <vector>

#include "controls/TLibrary.h"
#include "controls/TQuivListControl.h"
#include "core/DisplayNames.h"
#include "platform/log/Log.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ControlSeams.h"

namespace {

constexpr int kRowHeight = 50;

class InputList : public TQuivListControl {
 public:
  using TQuivListControl::TQuivListControl;
  void ListChanged() override {}
  int CalculateItemHeight() override { return GetItemNoCoverHeight(); }
  void BeginUpdate() override { Updating = true; }
  void EndUpdate() override { Updating = false; }
};

class ListInput : public ::testing::Test {
 protected:
  ListInput() {
    SetFirstLetterToUppercase(false);
    control.SetClock(&clock);
    control.SetPointerSource(&pointerAt);
    control.TickByHand();  // the tests fire the ticks
    control.SetAnimate(true);
    control.SetShowSubItems(false);
    control.resize(400, 600);
    control.VisibleRowCount = 8;
  }

  // Rows named as given, in this order, each with one song.
  TLibrary& fill(const QStringList& names) {
    for (const QString& name : names) {
      control.Tree().AddSong(name, QStringLiteral("s"),
                             makeSong(QStringLiteral("/m/%1.mp3").arg(name), QStringLiteral("Rock")));
    }
    control.Tree().SetSubLibrary(1);
    TLibrary& library = *control.Tree().GetCurrentLibrary();
    EXPECT_EQ(rowKeys(&library).size(), names.size());
    return library;
  }
  TLibrary& fill(int rows) {
    QStringList names;
    for (int i = 0; i < rows; ++i) names << QStringLiteral("Row %1").arg(i, 4, 10, QLatin1Char('0'));
    return fill(names);
  }

  void press(int x, int y) { control.MouseDown(Qt::LeftButton, {}, false, x, y); }
  void move(int x, int y) { control.MouseMove({}, false, x, y); }
  void release(int x, int y) { control.MouseUp(Qt::LeftButton, {}, false, x, y); }
  // The scroll position's change over one paint tick.
  int tick(TLibrary& library) {
    const int before = library.ScrollPosition;
    control.PaintTimerFired();
    return library.ScrollPosition - before;
  }

  ScopedDataDir data;
  InputList control;
  quint32 now = 0xFFFFFF00u;  // the clock wraps during some drags
  QPoint pointer{200, 300};
  SteadyClockAt clock{now};
  PointerAt pointerAt{pointer};
};

// --- Drag and fling -------------------------------------------------------

struct DragCase {
  const char* name;
  int rows;
  struct Step {
    char what;  // 'p'ress, 'm'ove, 'r'elease
    quint32 at;
    int x, y;
  };
  std::vector<Step> steps;
  int speedY;
  std::vector<int> firstTicks;  // scroll change of the ticks that follow
};

class Fling : public ListInput, public ::testing::WithParamInterface<DragCase> {};

std::vector<DragCase::Step> slowLongDrag() {
  std::vector<DragCase::Step> steps{{'p', 0, 100, 0}};
  for (quint32 t = 10; t < 1200; t += 10) steps.push_back({'m', t, 100, int(t / 2)});
  steps.push_back({'r', 1200, 100, 600});
  return steps;
}

TEST_P(Fling, ReleaseSpeedAndTheTicksThatSpendIt) {
  const DragCase& c = GetParam();
  TLibrary& library = fill(c.rows);
  library.ScrollPosition = 2000 % std::max(1, c.rows * kRowHeight);
  const quint32 start = now;
  for (const auto& step : c.steps) {
    now = start + step.at;
    if (step.what == 'p') press(step.x, step.y);
    if (step.what == 'm') move(step.x, step.y);
    if (step.what == 'r') release(step.x, step.y);
  }
  EXPECT_EQ(control.SpeedY, c.speedY);
  EXPECT_EQ(control.SpeedX, 0);
  EXPECT_EQ(control.DragBaseY, -1);
  std::vector<int> ticks;
  for (size_t i = 0; i < c.firstTicks.size(); ++i) ticks.push_back(tick(library));
  EXPECT_EQ(ticks, c.firstTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, Fling,
    ::testing::Values(DragCase{"UpwardDragFlingsTowardTheEnd",
                               100,
                               {{'p', 0, 100, 300}, {'m', 100, 100, 200}, {'r', 150, 100, 200}},
                               -33,
                               {30, 27, 24}},
                      DragCase{"QuickReleaseDoesNotFling",
                               100,
                               {{'p', 0, 100, 300}, {'m', 20, 100, 200}, {'r', 49, 100, 200}},
                               0,
                               {0}},
                      DragCase{"TieOfTheAxesFlingsVertically",
                               100,
                               {{'p', 0, 100, 300}, {'m', 100, 130, 270}, {'r', 150, 130, 270}},
                               -10,
                               {8}},
                      DragCase{"FastDragIsCapped",
                               100,
                               {{'p', 0, 100, 0}, {'m', 350, 100, 600}, {'r', 350, 100, 600}},
                               80,
                               {-77}},
                      DragCase{"SlowLongDragIsMeasuredOverTheLastWindow", 100, slowLongDrag(), 26, {-23}},
                      DragCase{"ListThatFitsNeitherDragsNorFlings",
                               8,
                               {{'p', 0, 100, 300}, {'m', 100, 100, 200}, {'r', 150, 100, 200}},
                               0,
                               {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListInput, TheListFollowsThePointerOnlyWhenItDoesNotFit) {
  for (int rows : {100, 8}) {
    SCOPED_TRACE(rows);
    InputList list;
    list.SetClock(&clock);
    list.SetShowSubItems(false);
    list.VisibleRowCount = 8;
    list.resize(400, 600);
    for (int i = 0; i < rows; ++i)
      list.Tree().AddSong(QStringLiteral("R%1").arg(i), QStringLiteral("s"),
                          makeSong(QStringLiteral("/m/%1").arg(i), QStringLiteral("Rock")));
    list.Tree().SetSubLibrary(1);
    TLibrary& library = *list.Tree().GetCurrentLibrary();
    library.ScrollPosition = 0;
    list.MouseDown(Qt::LeftButton, {}, false, 100, 300);
    const int afterPress = library.ScrollPosition;
    list.MouseMove({}, false, 100, 180);
    EXPECT_EQ(library.ScrollPosition - afterPress, rows > 8 ? 120 : 0);
  }
}

struct DecayCase {
  int speed;
  std::vector<int> speeds;
};

class FlingDecay : public ListInput, public ::testing::WithParamInterface<DecayCase> {};

TEST_P(FlingDecay, EachTickSlowsTheListByThreeTwoOrOne) {
  TLibrary& library = fill(100);
  library.ScrollPosition = 2000;
  control.SpeedY = GetParam().speed;
  std::vector<int> speeds;
  int moved = 0;
  while (control.SpeedY != 0 && speeds.size() < 50) {
    moved += tick(library);
    speeds.push_back(control.SpeedY);
  }
  EXPECT_EQ(speeds, GetParam().speeds);
  int sum = 0;
  for (int v : speeds) sum += v;
  EXPECT_EQ(moved, -sum) << "a positive speed scrolls toward the top";
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, FlingDecay,
    ::testing::Values(DecayCase{10, {8, 6, 4, 3, 2, 1, 0}},
                      DecayCase{-23, {-20, -18, -16, -14, -12, -10, -8, -6, -4, -3, -2, -1, 0}},
                      DecayCase{6, {4, 3, 2, 1, 0}}));

TEST_F(ListInput, APressStopsAFling) {
  TLibrary& library = fill(100);
  control.SpeedY = 40;
  press(100, 300);
  const int s = library.ScrollPosition;
  EXPECT_EQ(tick(library), 0);
  EXPECT_EQ(library.ScrollPosition, s);
  EXPECT_EQ(control.PaintTimer().interval(), 50);
}

// --- Arrow hover ------------------------------------------------------------

TEST_F(ListInput, HoldingThePageDownArrowPagesFromTheSixthTickUntilThePointerLeaves) {
  TLibrary& library = fill(200);
  QImage arrow(16, 16, QImage::Format_ARGB32_Premultiplied);
  arrow.fill(Qt::white);
  control.SetPictureDown(arrow);
  pointer = {392, 590};
  press(392, 590);
  EXPECT_EQ(library.ScrollPosition, 8 * kRowHeight) << "one page at the press";
  move(392, 590);
  EXPECT_TRUE(control.DownHover);
  std::vector<int> pages;
  for (int i = 0; i < 8; ++i) pages.push_back(tick(library) / (8 * kRowHeight));
  EXPECT_EQ(pages, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1}));
  pointer = {401, 590};
  EXPECT_EQ(tick(library), 0);
  EXPECT_FALSE(control.DownHover);
  EXPECT_EQ(control.HoverTicks, 0);
}

// --- Touch ------------------------------------------------------------------

class Touch : public ListInput {
 protected:
  void SetUp() override {
    device = QTest::createTouchDevice();  // owned by Qt's device registry
  }
  void finger(QEvent::Type type, int y) {
    const QEventPoint::State state = type == QEvent::TouchBegin ? QEventPoint::State::Pressed
                                     : type == QEvent::TouchEnd ? QEventPoint::State::Released
                                                                : QEventPoint::State::Updated;
    QTouchEvent event(type, device, Qt::NoModifier,
                      {QEventPoint(1, state, QPointF(100, y), QPointF(100, y))});
    QCoreApplication::sendEvent(&control, &event);
  }
  QPointingDevice* device = nullptr;
};

TEST_F(Touch, ATouchPressSelectsButTracksNoDrag) {
  TLibrary& library = fill(100);
  control.MouseDown(Qt::LeftButton, {}, true, 100, 120);
  EXPECT_EQ(library.SelectedRow, 2);
  EXPECT_EQ(control.DragBaseY, -1);
  EXPECT_EQ(control.DragLastY, -1);
  control.MouseMove({}, true, 100, 20);
  control.MouseUp(Qt::LeftButton, {}, true, 100, 20);
  EXPECT_EQ(control.SpeedY, 0);
}

TEST_F(Touch, APanMovesTheListWithTheFingerWithinItsRows) {
  const struct {
    int start;
    int fromY, toY;
    int expected;
  } cases[] = {{1000, 300, 180, 1120}, {1000, 180, 300, 880}, {60, 100, 300, 0}, {4900, 300, 100, 99 * 50}};
  TLibrary& library = fill(100);
  for (const auto& c : cases) {
    library.ScrollPosition = c.start;
    control.DoPan(TQuivListControl::PanPhase::Begin, {100, c.fromY});
    control.DoPan(TQuivListControl::PanPhase::Move, {100, c.toY});
    control.DoPan(TQuivListControl::PanPhase::End, {100, c.toY});
    EXPECT_EQ(library.ScrollPosition, c.expected) << c.start << " " << c.fromY << "->" << c.toY;
  }
}

TEST_F(Touch, TouchEventsPressPanAndKeepScrollingAfterTheLift) {
  TLibrary& library = fill(200);
  library.ScrollPosition = 3000;
  finger(QEvent::TouchBegin, 400);
  EXPECT_EQ(library.SelectedRow, (400 + 3000) / kRowHeight) << "the press came through as a touch";
  EXPECT_EQ(control.DragBaseY, -1);
  for (int i = 1; i <= 6; ++i) {
    now += 20;
    finger(QEvent::TouchUpdate, 400 - 20 * i);
  }
  EXPECT_EQ(library.ScrollPosition, 3120);
  now += 20;
  finger(QEvent::TouchEnd, 260);
  EXPECT_EQ(library.ScrollPosition, 3140);
  ASSERT_TRUE(control.PanInertiaRunning());
  std::vector<int> steps;
  while (control.PanInertiaRunning() && steps.size() < 100) steps.push_back(tick(library));
  ASSERT_LT(steps.size(), 100u) << "the inertia stops";
  EXPECT_EQ(steps.front(), 50) << "at the lift speed of 1 px/ms, in the finger's direction";
  for (int step : steps) EXPECT_GE(step, 0);
  EXPECT_LT(steps.back(), 5) << "it slows down before it stops";
  const int s = library.ScrollPosition;
  EXPECT_EQ(tick(library), 0);
  EXPECT_EQ(library.ScrollPosition, s);
}

// --- Wheel ------------------------------------------------------------------

struct WheelCase {
  const char* name;
  int sel, s;
  std::vector<QPoint> deltas;
  int expectedSel, expectedS;
};

class Wheel : public ListInput, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(Wheel, MovesOnePagePerNotch) {
  const WheelCase& c = GetParam();
  TLibrary& library = fill(100);
  library.SelectedRow = c.sel;
  library.ScrollPosition = c.s;
  for (const QPoint& delta : c.deltas) {
    QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&control, &event);
  }
  EXPECT_EQ(library.SelectedRow, c.expectedSel);
  EXPECT_EQ(library.ScrollPosition, c.expectedS);
}

INSTANTIATE_TEST_SUITE_P(
    Notches, Wheel,
    ::testing::Values(WheelCase{"UpNearTheTopGoesToTheFirstRow", 8, 250, {{0, 120}}, 0, 0},
                      WheelCase{"UpOnePage", 20, 1000, {{0, 120}}, 12, 600},
                      WheelCase{"DownOnePage", 0, 0, {{0, -120}}, 8, 400},
                      WheelCase{"DownNearTheEndGoesToTheLastRow", 95, 4000, {{0, -120}}, 99, 4950},
                      WheelCase{"TwoNotchesTwoPages", 0, 0, {{0, -240}}, 16, 800},
                      WheelCase{"TouchpadStepsAddUp", 0, 0, {{0, -40}, {0, -40}, {0, -30}, {0, -10}}, 8, 400},
                      WheelCase{"SidewaysDoesNothing", 20, 1000, {{120, 0}, {-120, 0}}, 20, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Page moves and keys ---------------------------------------------------

TEST_F(ListInput, PageMovesStayWithinTheList) {
  const struct {
    int rows, sel, s;
    bool down;
    int expectedSel, expectedS;
  } cases[] = {
      {3, 0, 0, true, 2, 0},           {100, 0, 0, true, 8, 400},  {100, 90, 4300, true, 98, 4600},
      {100, 20, 1000, false, 12, 600}, {100, 5, 300, false, 0, 0},
  };
  for (const auto& c : cases) {
    InputList list;
    list.VisibleRowCount = 8;
    for (int i = 0; i < c.rows; ++i)
      list.Tree().AddSong(QStringLiteral("R%1").arg(i), QStringLiteral("s"),
                          makeSong(QStringLiteral("/m/%1").arg(i), QStringLiteral("Rock")));
    list.Tree().SetSubLibrary(1);
    TLibrary& library = *list.Tree().GetCurrentLibrary();
    library.SelectedRow = c.sel;
    library.ScrollPosition = c.s;
    c.down ? list.ScrollDown() : list.ScrollUp();
    EXPECT_EQ(library.SelectedRow, c.expectedSel) << c.rows << " " << c.sel << " " << c.down;
    EXPECT_EQ(library.ScrollPosition, c.expectedS) << c.rows << " " << c.sel << " " << c.down;
  }
}

TEST_F(ListInput, NavigationKeysMoveTheSelectionAndAreUsedUp) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    int expectedSel, expectedS;
  } cases[] = {
      {Qt::Key_Home, Qt::ControlModifier, 0, 0},
      {Qt::Key_End, Qt::ControlModifier, 99, (100 - 8 + 1) * kRowHeight},
      {Qt::Key_Down, {}, 21, 1000},
      {Qt::Key_Up, {}, 19, 950},
      {Qt::Key_PageDown, {}, 28, 1400},
      {Qt::Key_PageUp, {}, 12, 600},
  };
  TLibrary& library = fill(100);
  for (const auto& c : cases) {
    library.SelectedRow = 20;
    library.ScrollPosition = 1000;
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    QCoreApplication::sendEvent(&control, &event);
    EXPECT_TRUE(event.isAccepted()) << c.key;
    EXPECT_EQ(library.SelectedRow, c.expectedSel) << c.key;
    EXPECT_EQ(library.ScrollPosition, c.expectedS) << c.key;
  }
}

TEST_F(ListInput, TypingFindsARowFromTheTopRowShownAndOpensItOnTheFifthTick) {
  TLibrary& library = fill({QStringLiteral("Beck"), QStringLiteral("Bach"), QStringLiteral("Abba"),
                            QStringLiteral("Bee Gees"), QStringLiteral("Be Good")});
  ASSERT_EQ(library.Items.Objects(3)->Name, QStringLiteral("Bee Gees")) << "rows keep their order";
  QSignalSpy chosen(&control, &TQuivListControl::OnSubItemSelected);
  int key = Qt::Key_B;
  control.KeyDown(key, {});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(library.SelectedRow, 0);
  library.ScrollPosition = 2 * kRowHeight;  // the top row shown is now "Abba"
  key = Qt::Key_E;
  control.KeyDown(key, {});
  EXPECT_EQ(control.FindText, QStringLiteral("BE"));
  EXPECT_EQ(library.SelectedRow, 3) << "Beck above the top row is not found again";
  EXPECT_EQ(library.ScrollPosition, 3 * kRowHeight);
  key = Qt::Key_Space;
  control.KeyDown(key, {});
  EXPECT_EQ(control.FindText, QStringLiteral("BE "));
  EXPECT_EQ(library.SelectedRow, 4);
  EXPECT_TRUE(control.KeyTimer().isActive());

  for (int i = 0; i < 4; ++i) control.KeyTimerFired();
  EXPECT_EQ(chosen.count(), 0);
  EXPECT_EQ(control.FindText, QStringLiteral("BE "));
  control.KeyTimerFired();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][1].value<TQuivListItem*>()->Name, QStringLiteral("Be Good"));
  EXPECT_TRUE(control.FindText.isEmpty());
  EXPECT_FALSE(control.KeyTimer().isActive());
}

TEST_F(ListInput, OtherKeysReachTheOwnerWithTheirKeyAndChangeNothing) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {{Qt::Key_F5, {}},
               {Qt::Key_A, Qt::ShiftModifier},
               {Qt::Key_VolumeMute, {}},
               {Qt::Key_MediaNext, Qt::ControlModifier}};
  TLibrary& library = fill(100);
  library.SelectedRow = 20;
  library.ScrollPosition = 1000;
  std::vector<int> seen;
  QObject::connect(&control, &TQuivListControl::OnKeyDown,
                   [&](TQuivListControl*, int& key, Qt::KeyboardModifiers) { seen.push_back(key); });
  for (const auto& c : cases) {
    int key = c.key;
    control.KeyDown(key, c.modifiers);
    EXPECT_EQ(key, c.key);
  }
  EXPECT_EQ(seen, (std::vector<int>{Qt::Key_F5, Qt::Key_A, Qt::Key_VolumeMute, Qt::Key_MediaNext}));
  EXPECT_TRUE(control.FindText.isEmpty());
  EXPECT_EQ(library.SelectedRow, 20);
  EXPECT_EQ(library.ScrollPosition, 1000);
  EXPECT_FALSE(control.KeyTimer().isActive());
}

TEST_F(ListInput, TheOwnerMayChangeTheKey) {
  fill(10);
  QObject::connect(&control, &TQuivListControl::OnKeyDown,
                   [](TQuivListControl*, int& key, Qt::KeyboardModifiers) { key = 0; });
  QKeyEvent event(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QCoreApplication::sendEvent(&control, &event);
  EXPECT_TRUE(event.isAccepted());
}

// --- Press ------------------------------------------------------------------

TEST_F(ListInput, APressLeavesThroughTheLabelOfItsPath) {
  QImage arrow(16, 16, QImage::Format_ARGB32_Premultiplied);
  arrow.fill(Qt::white);
  const struct {
    int x, y;
    const char* label;
  } cases[] = {{100, 100, "TQuivListControl: MouseDown 9"},
               {392, 590, "TQuivListControl: MouseDown 7"},
               {100, 5000, "TQuivListControl: MouseDown 2"}};
  TLibrary& library = fill(100);
  control.SetPictureDown(arrow);
  QSignalSpy pressed(&control, &TQuivListControl::OnMouseDown);
  for (const auto& c : cases) {
    Log::memory().clear();
    library.ScrollPosition = 0;
    press(c.x, c.y);
    release(c.x, c.y);
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(QStringLiteral("TQuivListControl: Mouse\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.label))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TQuivListControl: MouseUp 2"))) << log.toStdString();
  }
  EXPECT_EQ(pressed.count(), 1) << "only the press on a row is told";
  EXPECT_EQ(library.SelectedRow, 2 + 8) << "the page press moved the selection a page on";
}

}  // namespace

namespace {

TEST(ListFocus, ArrowKeysReachTheListAndLeaveTheFocusThere) {
  ScopedDataDir data;
  SetFirstLetterToUppercase(false);
  QWidget window;
  InputList control(&window);
  QWidget neighbour(&window);
  neighbour.setFocusPolicy(Qt::StrongFocus);
  control.setGeometry(0, 0, 400, 600);
  neighbour.setGeometry(400, 0, 100, 100);
  control.SetShowSubItems(false);
  control.VisibleRowCount = 8;
  for (int i = 0; i < 20; ++i)
    control.Tree().AddSong(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("s"),
                           makeSong(QStringLiteral("/m/%1").arg(i), QStringLiteral("Rock")));
  control.Tree().SetSubLibrary(1);
  control.Tree().GetCurrentLibrary()->SelectedRow = 5;
  control.show();
  window.show();
  QApplication::setActiveWindow(&window);
  control.setFocus();
  ASSERT_TRUE(control.hasFocus());
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left})
    QTest::keyClick(&control, key);
  EXPECT_EQ(control.Tree().GetCurrentLibrary()->SelectedRow, 6);
  EXPECT_TRUE(control.hasFocus());
}

}  // namespace
