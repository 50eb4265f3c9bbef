#include "controls/TBalloonHint.h"

#include <gtest/gtest.h>

#include <QPushButton>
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
  hint.ShowTextHintBalloon(TBalloonHint::Kind::Error, QStringLiteral("Second"), QStringLiteral("two"), 200, 0,
                           0, nullptr, TBalloonHint::Arrow::BottomLeft);
  EXPECT_EQ(hint.Title(), QStringLiteral("Second"));
  EXPECT_EQ(hint.CurrentKind(), TBalloonHint::Kind::Error);
  EXPECT_EQ(hint.geometry().bottom() + 1, 0) << "a bottom arrow puts the balloon above its tip";
  EXPECT_EQ(hint.Duration(), 60000);
  hint.CloseHintBalloons();
  EXPECT_FALSE(hint.IsShowing());

  hint.SetDuration(30);
  hint.ShowTextHintBalloon(TBalloonHint::Kind::Information, QStringLiteral("Short"), QString(), 100, 0, 0,
                           button, TBalloonHint::Arrow::TopLeft);
  EXPECT_TRUE(hint.IsShowing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !hint.IsShowing(); }, 2000));
}
