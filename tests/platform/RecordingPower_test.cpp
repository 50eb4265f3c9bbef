/*
 * Checks the power backend that notes requests instead of carrying them out: it lists them in call
 * order, writes them to the in-memory log, and still records them when told to refuse, returning
 * false. A second test sets QORVANE_POWER, calls MakePowerBackend and identifies the result by its
 * dynamic type. The log and the environment belong to the whole process, so the fixture empties
 * the log around each test and the second test puts the variable back.
 */
#include "platform/power/RecordingPower.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/log/Log.h"
#include "platform/power/MakePowerBackend.h"
#include "platform/power/SystemPower.h"
#include "tests/support/TestEnvironment.h"

class RecordingPowerTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }
};

TEST_F(RecordingPowerTest, RecordsAndLogsEveryRequestAndRefusesWhenTold) {
  for (bool refusing : {false, true}) {
    SCOPED_TRACE(refusing);
    // Cleared for each pass too: both passes record the same requests, so lines left by the first
    // could satisfy the checks of the second.
    Log::memory().clear();
    RecordingPower power;
    power.SetRefusing(refusing);
    EXPECT_EQ(power.PowerOff(30, true), !refusing);
    EXPECT_EQ(power.PowerOff(0, false), !refusing);
    EXPECT_EQ(power.MonitorOff(), !refusing);
    power.Cancel();
    EXPECT_EQ(power.Calls(), QStringList({"poweroff countdown=30 force=1", "poweroff countdown=0 force=0",
                                          "monitor off", "cancel"}));
    // A check of the real binary reads the requests from the log.
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(
        QStringLiteral("Power: recorded poweroff countdown=30 force=1 <systemctl poweroff --check-inhibitors=no>")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Power: recorded poweroff countdown=0 force=0 <systemctl poweroff --check-inhibitors=yes>")));
    EXPECT_TRUE(log.contains(QStringLiteral("Power: recorded monitor off <xset dpms force off>")));
    EXPECT_EQ(log.contains(QStringLiteral("(refused)")), refusing);
  }
}

TEST_F(RecordingPowerTest, TheEnvironmentChoosesTheRecorder) {
  // qgetenv returns an empty array for an unset variable and for an empty one alike, so wasSet is
  // needed to put back the right state.
  const bool wasSet = qEnvironmentVariableIsSet("QORVANE_POWER");
  const QByteArray before = qgetenv("QORVANE_POWER");
  ScopedRestore restore([&] {
    if (wasSet)
      qputenv("QORVANE_POWER", before);
    else
      qunsetenv("QORVANE_POWER");
  });
  const struct Case {
    const char* value;  // null: unset
    bool recorder;
  } cases[] = {{nullptr, false}, {"record", true}, {"system", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    if (c.value)
      qputenv("QORVANE_POWER", c.value);
    else
      qunsetenv("QORVANE_POWER");
    const std::unique_ptr<PowerBackend> backend = MakePowerBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(dynamic_cast<RecordingPower*>(backend.get()) != nullptr, c.recorder);
    EXPECT_EQ(dynamic_cast<SystemPower*>(backend.get()) != nullptr, !c.recorder);
  }
}
