// The overlay message window: what it asks of the window system, how long it
// stays up, what closes it, and the size its text grows to.

#include "mainwindow/TGlassForm.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "controls/TGradientLabel.h"
#include "mainwindow/GlassFontSize.h"
#include "platform/log/Log.h"

namespace {

// The font is taken by value, so setting the size leaves the caller's font alone while family and
// boldness still count in the width.
int widthAt(const QString& text, QFont font, int size) {
  font.setPointSize(size);
  return QFontMetrics(font).horizontalAdvance(text);
}

// The size is the first step whose text reaches the screen's width less 400,
// or the cap when none does; an empty text keeps the first size.
void ExpectFirstSizeThatReaches(const QString& text, const QFont& font, int size, int screenWidth) {
  // On a 1280 pixel screen this is 1280 - 400 = 880.
  const int limit = screenWidth - GlassFontSize::kMarginPixels;
  if (text.isEmpty()) {
    EXPECT_EQ(size, GlassFontSize::kFirstSize);
    return;
  }
  // At the cap a text may stay short of the limit. One that reaches it right there goes on to the
  // checks below, like any other size.
  if (size == GlassFontSize::kLargestSize && widthAt(text, font, size) < limit) return;
  EXPECT_GE(widthAt(text, font, size), limit) << "size " << size;
  // Sizes grow in steps of 2, so the step before must have been too narrow, or the growth went on
  // too long. The first size has no step before it.
  if (size > GlassFontSize::kFirstSize) {
    EXPECT_LT(widthAt(text, font, size - 2), limit) << "size " << size;
  }
}

int primaryWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }

int capLines() { return int(Log::memory().toText().count(QStringLiteral("its size stops at"))); }

}  // namespace

class TGlassFormTest : public ::testing::Test {
 protected:
  // The pointer is the process's; each test finds it and leaves it where it was.
  void SetUp() override { cursor_ = QCursor::pos(); }
  void TearDown() override { QCursor::setPos(cursor_); }

  // Sends the label a move without touching the real pointer. The position is in the label's
  // coordinates, which are also the window's because the label fills it. sendEvent returns after
  // the event was handled, so the result can be checked at once.
  static void moveOver(TGlassForm& form, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, form.textLabel()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form.textLabel(), &move);
  }

 private:
  QPoint cursor_;
};

TEST_F(TGlassFormTest, AsksForAFramelessStayOnTopSeeThroughBlackWindowOverThePrimaryScreen) {
  TGlassForm form;
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  // The window holds its opacity as a fraction from 0 to 1, so it is brought back to the 0 to 255
  // scale and rounded before comparing.
  EXPECT_EQ(qRound(form.windowOpacity() * 255), TGlassForm::kAlpha);
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_TRUE(form.autoFillBackground());
  EXPECT_TRUE(form.font().bold());
  EXPECT_EQ(form.font().pixelSize(), TGlassForm::kFormFontPixels);
  EXPECT_TRUE(form.textLabel()->wordWrap());
  EXPECT_EQ(form.Timer1()->interval(), 0);
  EXPECT_FALSE(form.Timer1()->isActive());

  form.ShowGlassMessage(QStringLiteral("Credit: 2"), 0);
  form.show();
  EXPECT_TRUE(form.isMaximized());
  EXPECT_EQ(form.geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_EQ(form.textLabel()->geometry(), form.rect()) << "the text fills the window";
  form.close();
}

TEST_F(TGlassFormTest, DisplayTimeFollowsTheSecondsAndWhetherTheWindowShows) {
  enum class Before { Hidden, ShownWithoutTime, ShownWithTime };
  // The time runs only when the seconds are above 0 and the window shows, whichever comes first. A
  // new message replaces the time of the one before, and 0 takes it away.
  const struct {
    const char* name;
    Before before;
    int seconds;
    bool showAfterwards;
    bool running;  // after the message (and the showing)
  } cases[] = {
      {"0 while hidden: no time once shown", Before::Hidden, 0, true, false},
      {"5 while hidden: no time until shown", Before::Hidden, 5, false, false},
      {"5 while hidden: time starts as it shows", Before::Hidden, 5, true, true},
      {"5 while shown without a time: time starts", Before::ShownWithoutTime, 5, false, true},
      {"5 while shown with 9 running: 5 from now", Before::ShownWithTime, 5, false, true},
      {"0 while shown with 9 running: time stops", Before::ShownWithTime, 0, false, false},
      {"a negative count is no time", Before::Hidden, -3, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGlassForm form;
    if (c.before != Before::Hidden) {
      // The earlier message gets 9 seconds rather than 5, so an interval left over from it would
      // read 9000 and fail the check for 5000.
      form.ShowGlassMessage(QStringLiteral("Before"), c.before == Before::ShownWithTime ? 9 : 0);
      form.show();
      ASSERT_EQ(form.Timer1()->isActive(), c.before == Before::ShownWithTime);
    }
    form.ShowGlassMessage(QStringLiteral("Computer closes in 9 minutes"), c.seconds);
    if (c.showAfterwards) form.show();
    EXPECT_EQ(form.textLabel()->text(), QStringLiteral("Computer closes in 9 minutes"));
    EXPECT_EQ(form.Timer1()->isActive(), c.running);
    if (c.running) {
      EXPECT_EQ(form.Timer1()->interval(), 5000);
      // More than four of the five seconds left means that the time began just now, with a second
      // to spare for a slow machine.
      EXPECT_GT(form.Timer1()->remainingTime(), 4000);
    }
    // Giving a message does not bring up a hidden window; that takes a call to show().
    EXPECT_EQ(form.isVisible(), c.before != Before::Hidden || c.showAfterwards);
    form.close();
    EXPECT_FALSE(form.Timer1()->isActive()) << "the time ends with the window";
  }
}

TEST_F(TGlassFormTest, TheSameSecondsAgainWhileRunningStartTheirTimeAgain) {
  TGlassForm form;
  form.ShowGlassMessage(QStringLiteral("Credit: 1"), 5);
  form.show();
  ASSERT_TRUE(form.Timer1()->isActive());
  // Part of the five seconds goes by (a coarse timer may be 5 % off either way).
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Timer1()->remainingTime() <= 4400; }, 3000));
  form.ShowGlassMessage(QStringLiteral("Credit: 2"), 5);
  EXPECT_TRUE(form.Timer1()->isActive());
  // At most 4400 ms were left before the second message, so only a fresh start can bring it above
  // 4600. Even a coarse timer that is 5 % short starts at 4750.
  EXPECT_GT(form.Timer1()->remainingTime(), 4600) << "the five seconds start again";
  form.close();
}

TEST_F(TGlassFormTest, AClickAMoveOrTheEndOfItsTimeClosesItButAMoveToWhereThePointerWasDoesNot) {
  enum class Act { Click, MoveElsewhere, MoveToTheSamePlace, TimeRunsOut };
  const struct {
    const char* name;
    Act act;
    bool closes;
  } cases[] = {
      {"click", Act::Click, true},
      {"move elsewhere", Act::MoveElsewhere, true},
      {"move to the same place", Act::MoveToTheSamePlace, false},
      {"time runs out", Act::TimeRunsOut, true},
  };
  // Taken from the screen's own corner, since the primary screen need not begin at 0, 0.
  const QPoint pointer = QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(300, 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Placed before the window shows, because that is when the window notes where the pointer is.
    QCursor::setPos(pointer);
    TGlassForm form;
    // Only the last row gets a time, so in the others nothing but the act itself can close the
    // window.
    form.ShowGlassMessage(QStringLiteral("The computer will shutdown in 30 seconds"),
                          c.act == Act::TimeRunsOut ? 1 : 0);
    form.show();
    // Worked out after show(), once the window has its place on the screen; before that the same
    // point could map elsewhere.
    const QPoint stored = form.mapFromGlobal(pointer);
    ASSERT_EQ(form.CursorAtShow(), stored) << "taken as the window showed, in its own coordinates";
    switch (c.act) {
      case Act::Click:
        QTest::mouseClick(form.textLabel(), Qt::LeftButton, {}, stored);
        break;
      case Act::MoveElsewhere:
        // A single pixel is enough to count as a move.
        moveOver(form, stored + QPoint(0, 1));
        break;
      case Act::MoveToTheSamePlace:
        // A window that opens under a resting pointer can be sent a move event although nobody
        // touched the mouse, and a message must not vanish because of it.
        moveOver(form, stored);
        break;
      case Act::TimeRunsOut:
        // Waiting runs the event loop, which the one-second timer needs in order to fire.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 3000));
        break;
    }
    EXPECT_EQ(form.isVisible(), !c.closes);
    form.close();
  }
}

TEST_F(TGlassFormTest, OnA1280WideScreenTheTextGrowsUntilItIsAtLeast880PixelsWide) {
  TGlassForm form;
  const QFont font = form.font();
  const struct {
    const char* name;
    QString text;
    bool capped;
  } cases[] = {
      {"a countdown", QStringLiteral("Computer closes in 9 minutes"), false},
      {"a credit", QStringLiteral("Credit: 12"), false},
      {"one digit never gets wide enough", QStringLiteral("5"), true},
      {"a long text is wide at the first size", QString(2000, QLatin1Char('W')), false},
      {"empty", QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    // The width is passed in, so the 880 pixel limit holds whatever screen the test runs on.
    const int size = GlassFontSize::Choose(c.text, font, 1280);
    ExpectFirstSizeThatReaches(c.text, font, size, 1280);
    if (!c.text.isEmpty() && !c.capped) {
      EXPECT_GE(widthAt(c.text, font, size), 880);
    }
    // Works both ways: a row marked capped must end at the largest size, and the others must stop
    // before it.
    EXPECT_EQ(size == GlassFontSize::kLargestSize, c.capped);
    EXPECT_EQ(capLines(), c.capped ? 1 : 0) << "the cap is logged once";
  }
}

TEST_F(TGlassFormTest, TheMessageTakesTheSizeItsWidthCallsForOnThisPrimaryScreen) {
  TGlassForm form;
  const QString text = QStringLiteral("Computer closes in 9 minutes");
  form.ShowGlassMessage(text, 0);
  const QFont shown = form.textLabel()->font();
  EXPECT_TRUE(shown.bold());
  EXPECT_EQ(form.font().pointSize(), shown.pointSize()) << "the window's font and the label's agree";
  // No fixed size can be expected here, as it depends on the screen and the installed fonts, so
  // the rule itself is checked against the real width.
  ExpectFirstSizeThatReaches(text, shown, shown.pointSize(), primaryWidth());
}

TEST_F(TGlassFormTest, EmptyHugeAndBlankTextsReturnAtOnce) {
  // These are the two ends of the growth: an empty text and a very wide one stay at the first
  // size, while a single blank is measured at every step up to the cap.
  const struct {
    const char* name;
    QString text;
    int size;
  } cases[] = {
      {"empty: nothing to grow", QString(), GlassFontSize::kFirstSize},
      {"100,000 characters: wide at once", QString(100000, QLatin1Char('x')), GlassFontSize::kFirstSize},
      {"a blank: never wide enough", QStringLiteral(" "), GlassFontSize::kLargestSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGlassForm form;
    QElapsedTimer clock;
    clock.start();
    form.ShowGlassMessage(c.text, 0);
    // Generous for a slow, shared machine; a growth that never ends would not return at all.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(form.textLabel()->font().pointSize(), c.size);
    EXPECT_EQ(form.textLabel()->text(), c.text);
  }
}
