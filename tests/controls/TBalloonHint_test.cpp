#include "controls/TBalloonHint.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QTest>

TEST(TBalloonHint, OneBalloonAtATimePointingAtItsControlUntilItsDurationEnds) {
  QWidget window;
  window.setGeometry(100, 100, 400, 300);
  auto* button = new QPushButton(&window);
  button->setGeometry(200, 20, 100, 40);
  window.show();
  TBalloonHint hint;
  hint.SetDuration(60000);
  hint.ShowTextHintBalloon(TBalloonHint::Kind::Information, QStringLiteral("First"), QStringLiteral("one"),
                           300, 50, 50, button, TBalloonHint::Arrow::TopRight);
  EXPECT_TRUE(hint.IsShowing());
  EXPECT_EQ(hint.Tip(), button->mapToGlobal(QPoint(50, 50)));
  // The arrow sits at the top right: the balloon hangs below and to the left of its tip.
  EXPECT_EQ(hint.geometry().top(), hint.Tip().y());
  EXPECT_LT(hint.geometry().left(), hint.Tip().x());
  EXPECT_GT(hint.geometry().right(), hint.Tip().x());
  EXPECT_GE(hint.width(), 300);

  // A second balloon replaces the first and keeps the duration.
  const QPoint middle = hint.screen()->availableGeometry().center();
  hint.ShowTextHintBalloon(TBalloonHint::Kind::Error, QStringLiteral("Second"), QStringLiteral("two"), 200,
                           middle.x(), middle.y(), nullptr, TBalloonHint::Arrow::BottomLeft);
  EXPECT_EQ(hint.Title(), QStringLiteral("Second"));
  EXPECT_EQ(hint.CurrentKind(), TBalloonHint::Kind::Error);
  EXPECT_EQ(hint.geometry().bottom() + 1, middle.y()) << "a bottom arrow puts the balloon above its tip";
  EXPECT_EQ(hint.Duration(), 60000);
  hint.CloseHintBalloons();
  EXPECT_FALSE(hint.IsShowing());

  hint.SetDuration(30);
  hint.ShowTextHintBalloon(TBalloonHint::Kind::Information, QStringLiteral("Short"), QString(), 100, 0, 0,
                           button, TBalloonHint::Arrow::TopLeft);
  EXPECT_TRUE(hint.IsShowing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !hint.IsShowing(); }, 2000));
}

// A balloon asked to open past an edge of the screen turns its arrow and opens inside.
struct EdgeCase {
  const char* name;
  // The tip, as fractions of the work area's width and height, nudged by pixels.
  double fx, fy;
  int dx, dy;
  TBalloonHint::Arrow asked;
  TBalloonHint::Arrow expected;
};

class BalloonAtEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BalloonAtEdge, FlipsToStayInsideTheScreen) {
  const EdgeCase& edge = GetParam();
  TBalloonHint hint;
  hint.SetDuration(60000);
  const QRect area = hint.screen()->availableGeometry();
  const QPoint tip(area.left() + int(area.width() * edge.fx) + edge.dx,
                   area.top() + int(area.height() * edge.fy) + edge.dy);
  hint.ShowTextHintBalloon(TBalloonHint::Kind::Error, QStringLiteral("Error"),
                           QStringLiteral("Minimum 3 characters required"), 200, tip.x(), tip.y(), nullptr,
                           edge.asked);
  EXPECT_TRUE(area.contains(hint.geometry())) << edge.name;
  EXPECT_EQ(hint.CurrentArrow(), edge.expected) << edge.name;
  EXPECT_EQ(hint.Tip(), tip);
  // The arrow still points at the tip: the tip lies on the balloon's top or bottom edge.
  EXPECT_EQ(hint.geometry().contains(tip) || hint.geometry().bottom() + 1 == tip.y(), true) << edge.name;
  hint.CloseHintBalloons();
}

using Arrow = TBalloonHint::Arrow;
INSTANTIATE_TEST_SUITE_P(
    Edges, BalloonAtEdge,
    ::testing::Values(EdgeCase{"bottomEdge", 0.5, 1.0, 0, -5, Arrow::TopLeft, Arrow::BottomLeft},
                      EdgeCase{"topEdge", 0.5, 0.0, 0, 5, Arrow::BottomRight, Arrow::TopRight},
                      EdgeCase{"rightEdge", 1.0, 0.5, -5, 0, Arrow::TopLeft, Arrow::TopRight},
                      EdgeCase{"leftEdge", 0.0, 0.5, 5, 0, Arrow::BottomRight, Arrow::BottomLeft},
                      EdgeCase{"bottomRightCorner", 1.0, 1.0, -5, -5, Arrow::TopLeft, Arrow::BottomRight},
                      EdgeCase{"topLeftCorner", 0.0, 0.0, 5, 5, Arrow::BottomRight, Arrow::TopLeft},
                      EdgeCase{"middleKeepsItsArrow", 0.5, 0.5, 0, 0, Arrow::BottomLeft, Arrow::BottomLeft}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });
