#include "mainwindow/power/ShutdownCommand.h"

#include <gtest/gtest.h>

#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "tests/mainwindow/PowerCommandRig.h"
#include "tests/support/TestEnvironment.h"

class ShutdownCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }

  static const QString& section() {
    static const QString name = QStringLiteral("TMainForm");
    return name;
  }
  static const QString& countdownKey() {
    static const QString name = QStringLiteral("Shutdown - Countdown");
    return name;
  }
};

TEST_F(ShutdownCommandTest, TheButtonConfirmsReadsTheCountdownAndPowersOff) {
  const QString exitAsk = QStringLiteral("exit password");
  const QString ask = QStringLiteral("ask T(Do you really want to shutdown your computer?)");
  const auto overlay = [](const char* seconds) {
    return QStringLiteral("overlay T(The computer will shutdown in) %1 T(seconds)").arg(seconds);
  };
  const struct Case {
    const char* name;
    bool exitAllowed;
    bool runOut;
    int answer;
    const char* stored;  // null: the key is absent
    bool refusing;
    QStringList calls;
    QStringList power;
    const char* storedAfter;  // null: still absent
    const char* logged;       // null: nothing asked of the log
  } cases[] = {
      {"confirmed, no countdown set",
       true,
       false,
       6,
       nullptr,
       false,
       {exitAsk, ask},
       {"poweroff countdown=0 force=0"},
       "0",
       nullptr},
      {"answered No", true, false, 7, nullptr, false, {exitAsk, ask}, {}, nullptr, nullptr},
      {"no box could be shown", true, false, 0, "30", false, {exitAsk, ask}, {}, "30", nullptr},
      {"exit password refused", false, false, 6, "30", false, {exitAsk}, {}, "30", nullptr},
      {"sleep timer run out",
       true,
       true,
       7,
       "30",
       false,
       {exitAsk, overlay("30")},
       {"poweroff countdown=30 force=1"},
       "30",
       nullptr},
      {"confirmed with a countdown",
       true,
       false,
       6,
       "45",
       false,
       {exitAsk, ask, overlay("45")},
       {"poweroff countdown=45 force=0"},
       "45",
       nullptr},
      {"negative countdown",
       true,
       false,
       6,
       "-5",
       false,
       {exitAsk, ask},
       {"poweroff countdown=0 force=0"},
       "-5",
       nullptr},
      {"countdown no number",
       true,
       false,
       6,
       "abc",
       false,
       {exitAsk, ask},
       {"poweroff countdown=0 force=0"},
       "abc",
       nullptr},
      {"countdown over a day",
       true,
       false,
       6,
       "1000000000",
       false,
       {exitAsk, ask, overlay("86400")},
       {"poweroff countdown=86400 force=0"},
       "1000000000",
       "capped at 86400 seconds"},
      {"system refuses",
       true,
       false,
       6,
       "30",
       true,
       {exitAsk, ask},
       {"poweroff countdown=30 force=0"},
       "30",
       "Shutdown: the system refused to power off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    ScopedSettings settings;
    if (c.stored) TPropertyStorage::WriteString(section(), countdownKey(), QString::fromLatin1(c.stored));
    PowerCommandRig rig;
    rig.targets.exitAllowed = c.exitAllowed;
    rig.targets.answer = c.answer;
    rig.power.SetRefusing(c.refusing);
    if (c.runOut) rig.runSleepTimerOut();
    ShutdownCommand command(rig.targets, rig.power, rig.tick);

    command.Click();
    EXPECT_EQ(rig.targets.calls, c.calls);
    EXPECT_EQ(rig.power.Calls(), c.power);
    const std::optional<QString> after = settings.store().Document().value(section(), countdownKey());
    EXPECT_EQ(after.has_value(), c.storedAfter != nullptr);
    if (c.storedAfter && after) { EXPECT_EQ(*after, QString::fromLatin1(c.storedAfter)); }
    if (c.logged) { EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged))); }
  }
}

TEST_F(ShutdownCommandTest, ARunOutTimerThatWasSwitchedOffAsksAgain) {
  ScopedSettings settings;
  PowerCommandRig rig;
  rig.targets.answer = 7;
  rig.runSleepTimerOut();
  rig.tick.SetSleepMinutes(0);
  ShutdownCommand command(rig.targets, rig.power, rig.tick);
  command.DoShutdown();
  // DoShutdown leaves the exit password to its caller.
  EXPECT_EQ(rig.targets.calls, QStringList{"ask T(Do you really want to shutdown your computer?)"});
  EXPECT_TRUE(rig.power.Calls().isEmpty());
}
