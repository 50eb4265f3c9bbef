#include "core/ScreenFit.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QScreen>
#include <QTest>

namespace {

// A menu opens at the finger: its corner at the point where it fits, and beside the
// point where no side has room, always inside the screen.
struct MenuCase {
  const char* name;
  QPoint point;
  QSize size;
  QPoint expected;
};

class MenuPlacement : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuPlacement, OpensAtThePointInsideTheScreen) {
  const MenuCase& menu = GetParam();
  const QRect area(0, 0, 1024, 768);
  const QPoint at = ScreenFit::MenuAt(menu.point, menu.size, area);
  EXPECT_EQ(at, menu.expected) << menu.name;
  const QRect placed(at, menu.size);
  EXPECT_TRUE(area.contains(placed)) << menu.name;
  // The finger touches the menu's edge or lies beside it, never beyond it.
  EXPECT_TRUE(placed.left() == menu.point.x() || placed.right() + 1 == menu.point.x()) << menu.name;
  EXPECT_LE(placed.top(), menu.point.y()) << menu.name;
  EXPECT_GE(placed.bottom() + 1, menu.point.y()) << menu.name;
}

INSTANTIATE_TEST_SUITE_P(
    Points, MenuPlacement,
    ::testing::Values(MenuCase{"roomBelowRight", {100, 100}, {270, 300}, {100, 100}},
                      MenuCase{"nearBottomOpensAbove", {100, 700}, {270, 300}, {100, 400}},
                      MenuCase{"nearRightOpensLeft", {900, 100}, {270, 300}, {630, 100}},
                      MenuCase{"bottomRightCorner", {1020, 760}, {270, 300}, {750, 460}},
                      // Taller than the room either side of the finger: it slides up to the
                      // screen's bottom, beside the finger, not to the top of the screen.
                      MenuCase{"tallMenuLowFinger", {500, 600}, {270, 615}, {500, 153}},
                      MenuCase{"tallMenuHighFinger", {500, 100}, {270, 700}, {500, 68}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// A menu taller than the room above and below the finger: it stays beside the finger,
// moved up only as far as the screen's bottom asks, not to the top of the screen.
TEST(MenuPlacement, APoppedUpTallMenuLiesBesideTheFinger) {
  QMenu menu;
  const QRect area = menu.screen()->availableGeometry();
  while (menu.sizeHint().height() < area.height() * 7 / 10) menu.addAction(QStringLiteral("Item"));
  const QSize size = menu.sizeHint();
  ASSERT_LT(size.height(), area.height());
  const QPoint finger(area.center().x(), area.top() + area.height() * 6 / 10);
  ScreenFit::Popup(menu, finger);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 5000));
  EXPECT_TRUE(area.contains(menu.geometry()));
  EXPECT_EQ(menu.geometry().left(), finger.x());
  EXPECT_EQ(menu.geometry().bottom(), area.bottom());
  EXPECT_GT(menu.geometry().top(), area.top());
  menu.hide();
}

}  // namespace
