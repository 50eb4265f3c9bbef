/*
 * Presses the sleep command against a rig that records each call on its targets as a string, in
 * order, while the rig's tick keeps the minutes set and the seconds counted. Expected calls are
 * compared as whole lists, so an extra password question or hint fails too.
 */
#include "mainwindow/power/SleepCommand.h"

#include <gtest/gtest.h>

#include "tests/mainwindow/PowerCommandRig.h"

class SleepCommandTest : public ::testing::Test {
 protected:
  static QString activated(int minutes) {
    return QStringLiteral("hint T(Sleep timer activated) | T(Computer closes in %1 minutes) | 0 | 10000")
        .arg(minutes);
  }
};

TEST_F(SleepCommandTest, EveryPressAddsTenMinutesUpToAnHourAndTheNextSwitchesItOff) {
  PowerCommandRig rig;
  SleepCommand command(rig.targets, rig.tick);
  // Only the first press, with the timer off, asks the exit password.
  QStringList expected{QStringLiteral("exit password")};
  // Six presses lead from 10 to 60 minutes; the seventh, after the loop, switches the timer off.
  for (int minutes = 10; minutes <= 60; minutes += 10) {
    SCOPED_TRACE(minutes);
    command.Click();
    expected << activated(minutes);
    EXPECT_EQ(rig.tick.SleepMinutes(), minutes);
  }
  // Some time has to be counted first, or the final check for 0 elapsed would prove nothing.
  rig.runTicks(5);
  command.Click();
  expected << QStringLiteral(
      "hint T(Sleep timer deactivated) | T(The sleep timer has been deactivated...) | 0 | 10000");
  EXPECT_EQ(rig.targets.calls, expected);
  EXPECT_EQ(rig.tick.SleepMinutes(), 0);
  EXPECT_EQ(rig.tick.SleepElapsed(), 0);
}

TEST_F(SleepCommandTest, TheExitPasswordGuardsOnlyAStoppedTimer) {
  const struct Case {
    const char* name;
    int minutesBefore;
    QStringList calls;
    int minutesAfter;
  } cases[] = {
      {"timer off", 0, {QStringLiteral("exit password")}, 0},
      {"timer running", 20, {activated(30)}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerCommandRig rig;
    // With the password refused, a stopped timer asks, stays at 0 and shows no hint.
    rig.targets.exitAllowed = false;
    rig.tick.SetSleepMinutes(c.minutesBefore);
    SleepCommand(rig.targets, rig.tick).Click();
    EXPECT_EQ(rig.targets.calls, c.calls);
    EXPECT_EQ(rig.tick.SleepMinutes(), c.minutesAfter);
  }
}

TEST_F(SleepCommandTest, AddedMinutesKeepTheSecondsAlreadyCounted) {
  const struct Case {
    const char* name;
    int ticks;
    int elapsed;
    bool runOutBefore;
  } cases[] = {
      {"one minute counted", 30, 60, false},
      // A run-out timer is given ten more minutes from where it stands.
      {"run out", 300, 600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerCommandRig rig;
    rig.tick.SetSleepMinutes(10);
    rig.runTicks(c.ticks);
    EXPECT_EQ(rig.tick.SleepRunOut(), c.runOutBefore);
    SleepCommand(rig.targets, rig.tick).DoSleep();
    EXPECT_EQ(rig.tick.SleepMinutes(), 20);
    EXPECT_EQ(rig.tick.SleepElapsed(), c.elapsed);
    EXPECT_FALSE(rig.tick.SleepRunOut());
  }
}
