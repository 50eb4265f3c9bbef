/*
 * Checks the system power backend without switching the computer off: a subclass overrides run(),
 * notes each command line and returns a chosen answer. A request without a countdown reaches run()
 * inside the call and returns its answer, while a countdown is accepted at once and reaches run()
 * later from a timer. That timer needs Qt's event loop, so the countdown tests wait through QTest
 * and must not simply sleep. Messages are looked up in the in-memory log, which the fixture
 * empties around each test.
 */
#include "platform/power/SystemPower.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStringList>
#include <QTest>

#include "platform/log/Log.h"

class SystemPowerTest : public ::testing::Test {
 protected:
  // Records the outside programs instead of running them; answers as told.
  class ProgramRecorder : public SystemPower {
   public:
    // One entry for each run, joined by blanks, so the borders between arguments cannot be seen
    // here.
    QStringList runs;
    bool answer = true;
    // Runs a real program through the real seam.
    bool runForReal(const QString& program, const QStringList& arguments) {
      // The qualified name bypasses the override below, so a process really starts. The tests hand
      // it only sh with a harmless script and a path that does not exist.
      return SystemPower::run(program, arguments);
    }

   protected:
    bool run(const QString& program, const QStringList& arguments) override {
      runs << (QStringList{program} + arguments).join(QLatin1Char(' '));
      return answer;
    }
  };

  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }

  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }
  // Waits out a one-second countdown and a margin.
  static bool waitForRun(const ProgramRecorder& power) {
    // Ends as soon as a command is recorded and gives false after 3000 ms. Qt events are handled
    // between the looks at runs, which is what lets the timer fire.
    return QTest::qWaitFor([&] { return !power.runs.isEmpty(); }, 3000);
  }
};

TEST_F(SystemPowerTest, PowerOffAsksSystemctlToHonourInhibitorsUnlessForced) {
  const struct Case {
    bool force;
    bool answer;
    const char* run;
  } cases[] = {
      {false, true, "systemctl poweroff --check-inhibitors=yes"},
      {true, true, "systemctl poweroff --check-inhibitors=no"},
      {false, false, "systemctl poweroff --check-inhibitors=yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    ProgramRecorder power;
    power.answer = c.answer;
    // With a countdown of 0 the command has run by the time the call returns, so runs can be
    // checked with no wait.
    EXPECT_EQ(power.PowerOff(0, c.force), c.answer);
    EXPECT_EQ(power.runs, QStringList{QString::fromLatin1(c.run)});
    EXPECT_FALSE(power.CountdownPending());
  }
}

TEST_F(SystemPowerTest, ACountdownDelaysThePowerOffUntilItsTimerFires) {
  for (bool force : {false, true}) {
    SCOPED_TRACE(force);
    ProgramRecorder power;
    power.answer = false;  // the system's later answer does not change the accepted request
    EXPECT_TRUE(power.PowerOff(1, force));
    EXPECT_TRUE(power.runs.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("The computer will shutdown in 1 seconds")));
    ASSERT_TRUE(waitForRun(power));
    EXPECT_EQ(power.runs, QStringList{force ? QStringLiteral("systemctl poweroff --check-inhibitors=no")
                                            : QStringLiteral("systemctl poweroff --check-inhibitors=yes")});
    EXPECT_FALSE(power.CountdownPending());
  }
}

TEST_F(SystemPowerTest, ARequestDuringTheCountdownIsNotRepeated) {
  ProgramRecorder power;
  ASSERT_TRUE(power.PowerOff(1, false));
  // Neither a later countdown nor an immediate one starts a second power-off.
  EXPECT_TRUE(power.PowerOff(5, true));
  EXPECT_TRUE(power.PowerOff(0, true));
  EXPECT_TRUE(power.runs.isEmpty());
  EXPECT_TRUE(logged(QStringLiteral("already counting down")));
  ASSERT_TRUE(waitForRun(power));
  // Time for a second command to show up, had the immediate request queued one beside the
  // countdown.
  QTest::qWait(200);
  // The first request decides: it was not forced, and the later forced ones do not turn its yes
  // into a no.
  EXPECT_EQ(power.runs, QStringList{QStringLiteral("systemctl poweroff --check-inhibitors=yes")});
}

TEST_F(SystemPowerTest, CancelDropsAPendingCountdown) {
  ProgramRecorder power;
  ASSERT_TRUE(power.PowerOff(1, false));
  power.Cancel();
  EXPECT_FALSE(power.CountdownPending());
  EXPECT_TRUE(logged(QStringLiteral("countdown was cancelled")));
  // Longer than the one-second countdown, so a timer that survived the cancel would have fired by
  // now.
  QTest::qWait(1300);
  EXPECT_TRUE(power.runs.isEmpty());
  // After a cancel a new request is taken again.
  EXPECT_TRUE(power.PowerOff(0, false));
  EXPECT_EQ(power.runs.size(), 1);
}

TEST_F(SystemPowerTest, TheMonitorStaysOnOutsideAnXServer) {
  // A condition of the test run and not a check of the backend: on the xcb platform the
  // expectations below would not apply.
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  ProgramRecorder power;
  EXPECT_FALSE(power.MonitorOff());
  EXPECT_TRUE(power.runs.isEmpty());
  EXPECT_TRUE(logged(QStringLiteral("the monitor cannot be switched off on the <%1> display")
                         .arg(QGuiApplication::platformName())));
}

TEST_F(SystemPowerTest, AFailingProgramIsLoggedWithItsExitCodeAndErrorOutput) {
  const struct Case {
    const char* name;
    QString program;
    QStringList arguments;
    bool ok;
    QString logText;
  } cases[] = {
      {"succeeds", QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, true, {}},
      {"fails",
       QStringLiteral("sh"),
       {QStringLiteral("-c"), QStringLiteral("echo inhibited by player >&2; exit 3")},
       false,
       QStringLiteral("failed with exit code 3: inhibited by player")},
      {"missing",
       QStringLiteral("/nonexistent/systemctl"),
       {},
       false,
       QStringLiteral("could not be started")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    ProgramRecorder power;
    // A failure has two forms: a program that ran and ended with code 3, whose error output goes
    // into the log, and one that never started and so has no exit code.
    EXPECT_EQ(power.runForReal(c.program, c.arguments), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(logged(c.logText)) << Log::memory().toText().toStdString();
    }
  }
}
