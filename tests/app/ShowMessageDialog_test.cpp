/*
 * Drives ShowMessageDialog and ConfirmedByUser with real Qt message boxes, and checks the returned
 * number, the look of the box and the log lines. The dialog call blocks, so whatever is to press a
 * button or stop the wait is set up before it: a MessageBoxAnswerer or a running timer.
 * ApplicationClosing is shared by all the tests, which set it through a guard object that puts it
 * back to false on leaving the scope. The in-memory log is shared too, and is cleared before a
 * call whose lines are compared.
 */
#include "core/ShowMessageDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

// One call with a box: the flags passed in, the button pressed for the user, and the icon, buttons
// and number that must come of it.
struct DialogCase {
  const char* name;
  int flags;
  QMessageBox::StandardButton answer;
  QMessageBox::Icon expectedIcon;
  QMessageBox::StandardButtons expectedButtons;
  int expectedResult;
};

// The last two rows share flags 4, so only the pressed button tells them apart: Yes gives 6 and No
// gives 7. The rows with a lone Ok button all give 1, whatever their icon.
const DialogCase kDialogCases[] = {
    {"error", 16, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, 1},
    {"warning", 48, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok, 1},
    {"information", 64, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, 1},
    {"yes", 4, QMessageBox::Yes, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No, 6},
    {"no", 4, QMessageBox::No, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No, 7},
};

// Keeps the log lines holding the dialog's prefix, in log order, and cuts off what stands before
// it. Lines without the prefix are dropped, so other logging doesn't disturb the exact
// comparisons.
QStringList logTexts() {
  QStringList texts;
  for (const QString& line : Log::memory().toText().split(QLatin1Char('\n'))) {
    const int at = line.indexOf(QStringLiteral("ShowMessageDialog: "));
    if (at >= 0) texts << line.mid(at);
  }
  return texts;
}

// Counts the times a window's flags were changed (each change hides it).
class FlagChangeCounter : public QObject {
 public:
  // Atomic, so that a count made on another thread could be read here without a data race.
  std::atomic<int> changes{0};

 protected:
  // Changing the flags of a shown widget makes Qt hide it, so a Hide event stands for a change.
  // Returning false lets the event go on to the window.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++changes;
    return false;
  }
};

// A run that is not closing, whatever an earlier test left behind.
struct RunningGuard {
  RunningGuard() { ApplicationClosing = false; }
  ~RunningGuard() { ApplicationClosing = false; }
};

}  // namespace

TEST(ShowMessageDialog, ShowsTheBoxTheFlagsAskForAndReturnsThePressedButton) {
  RunningGuard running;
  for (const DialogCase& c : kDialogCases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString text, caption;
    // The callback copies what the box shows while it is open; the checks wait until the call has
    // returned.
    MessageBoxAnswerer answerer(c.answer, [&](QMessageBox& box) {
      icon = box.icon();
      buttons = box.standardButtons();
      text = box.text();
      caption = box.windowTitle();
    });
    const int result = ShowMessageDialog(QStringLiteral("Do it?"), QStringLiteral("Question"), c.flags);
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(result, c.expectedResult);
    EXPECT_EQ(icon, c.expectedIcon);
    EXPECT_EQ(buttons, c.expectedButtons);
    EXPECT_EQ(text, QStringLiteral("Do it?"));
    EXPECT_EQ(caption, QStringLiteral("Question"));
    EXPECT_EQ(logTexts(), (QStringList{
                              QStringLiteral("ShowMessageDialog: Message=<Do it?>, title=<Question>"),
                              QStringLiteral("ShowMessageDialog: Showing dialog"),
                              QStringLiteral("ShowMessageDialog: dialog closed"),
                              QStringLiteral("ShowMessageDialog: res=<%1>").arg(c.expectedResult),
                          }));
  }
}

TEST(ShowMessageDialog, LowersStayOnTopWindowsWhileTheBoxIsOpen) {
  RunningGuard running;
  QWidget overlay;
  overlay.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  overlay.show();
  QWidget hidden;
  hidden.setWindowFlag(Qt::WindowStaysOnTopHint, true);

  // Both start at the value the test rejects, so a callback that never ran would fail it.
  bool overlayOnTopWhileOpen = true;
  bool boxOnTop = false;
  MessageBoxAnswerer answerer(QMessageBox::Ok, [&](QMessageBox& box) {
    overlayOnTopWhileOpen = overlay.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    boxOnTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  });
  ShowMessageDialog(QStringLiteral("Note"), QStringLiteral("Info"), 64);

  EXPECT_FALSE(overlayOnTopWhileOpen);
  EXPECT_TRUE(boxOnTop);
  EXPECT_TRUE(overlay.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Getting the flag back is not enough: setting it hides the window, which must then be shown
  // again.
  EXPECT_TRUE(overlay.isVisible());
  // A window that was not shown is neither lowered nor shown by the box.
  EXPECT_FALSE(hidden.isVisible());
}

TEST(ShowMessageDialog, FromAWorkerThreadLogsAndReturnsZeroWithoutTouchingAnyWindow) {
  RunningGuard running;
  QWidget overlay;
  overlay.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  overlay.show();
  FlagChangeCounter counter;
  overlay.installEventFilter(&counter);
  {
    // On the GUI thread the overlay is lowered and raised again: the counter sees that.
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    ShowMessageDialog(QStringLiteral("Note"), QStringLiteral("Info"), 64);
  }
  // Proves that the counter notices a lowered window; without this, the zero expected after the
  // worker's call would mean nothing.
  ASSERT_GT(counter.changes.load(), 0);
  counter.changes = 0;
  Log::memory().clear();

  // Neither 0 nor a button's number, so a result the worker never wrote is noticed.
  int result = -1;
  std::thread worker(
      [&result] { result = ShowMessageDialog(QStringLiteral("Dump failed"), QStringLiteral("Error"), 16); });
  // The GUI thread handles no events while it waits here, so a worker call that needed it to show
  // or answer a box would hang. After the join, result can be read without a race.
  worker.join();

  EXPECT_EQ(result, 0);
  EXPECT_EQ(counter.changes.load(), 0);
  EXPECT_TRUE(overlay.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The log reads as if a box had been shown and closed; only the result 0 differs from an
  // answered one.
  EXPECT_EQ(logTexts(), (QStringList{
                            QStringLiteral("ShowMessageDialog: Message=<Dump failed>, title=<Error>"),
                            QStringLiteral("ShowMessageDialog: Showing dialog"),
                            QStringLiteral("ShowMessageDialog: dialog closed"),
                            QStringLiteral("ShowMessageDialog: res=<0>"),
                        }));
}

namespace {
struct ClosingGuard {
  ClosingGuard() { ApplicationClosing = true; }
  ~ClosingGuard() { ApplicationClosing = false; }
};

// The number a call gives when nobody presses a button. For the yes-or-no flags it is 6, the same
// as a pressed Yes.
struct DefaultCase {
  const char* name;
  int flags;
  int defaultResult;
};
const DefaultCase kDefaultCases[] = {{"error", 16, 1}, {"information", 64, 1}, {"yes or no", 4, 6}};
}  // namespace

TEST(ShowMessageDialog, WhileThePlayerClosesNoBoxWaitsAndTheDefaultIsTheAnswer) {
  for (const DefaultCase& c : kDefaultCases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    // Would answer a box with the other button, and counts every box it sees.
    MessageBoxAnswerer answerer(QMessageBox::No);
    ClosingGuard closing;
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Unable to dispatch log"), QStringLiteral("Error"), c.flags),
              c.defaultResult);
    EXPECT_EQ(answerer.answered(), 0);
    EXPECT_EQ(logTexts(),
              (QStringList{
                  QStringLiteral("ShowMessageDialog: Message=<Unable to dispatch log>, title=<Error>"),
                  QStringLiteral("ShowMessageDialog: Showing dialog"),
                  QStringLiteral("ShowMessageDialog: dialog closed"),
                  QStringLiteral("ShowMessageDialog: res=<%1>").arg(c.defaultResult),
              }));
  }
}

TEST(ShowMessageDialog, AnOpenBoxIsAnsweredWithItsDefaultWhenTheStopComes) {
  RunningGuard running;
  for (const DefaultCase& c : kDefaultCases) {
    SCOPED_TRACE(c.name);
    // The stop comes while the box waits, as a signal does in the box's own loop.
    QTimer stop;
    // An interval of 0 fires on each pass of the event loop, and the timer repeats, so a tick that
    // comes before the box is open is not the last chance.
    stop.setInterval(0);
    QObject::connect(&stop, &QTimer::timeout, [] {
      if (QApplication::activeModalWidget()) AnswerOpenDialogs();
    });
    stop.start();
    // No answerer exists in this test, so the box ends through AnswerOpenDialogs, called from
    // within the loop this call is blocked in.
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Delete?"), QStringLiteral("Question"), c.flags),
              c.defaultResult);
  }
}

// Before files are deleted or moved only the user's own Yes counts: not a No,
// and not the Yes a closing player gives in the user's place.
TEST(ShowMessageDialog, OnlyTheUsersOwnYesConfirms) {
  RunningGuard running;
  {
    MessageBoxAnswerer yes(QMessageBox::Yes);
    EXPECT_TRUE(ConfirmedByUser(QStringLiteral("Delete?")));
  }
  {
    MessageBoxAnswerer no(QMessageBox::No);
    EXPECT_FALSE(ConfirmedByUser(QStringLiteral("Delete?")));
  }
  // From here a yes-or-no dialog returns 6 without asking, so that number alone can't count as the
  // user's consent. No answerer is left to press a button either.
  ClosingGuard closing;
  EXPECT_FALSE(ConfirmedByUser(QStringLiteral("Delete?")));
}
