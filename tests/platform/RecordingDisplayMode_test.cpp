/*
 * Checks the display backend that writes mode changes down and the choice between it and the
 * system's. The first test reads each request back from Calls and from the log, where it stands
 * beside its xrandr command. The second sets an environment variable before each call of
 * MakeDisplayModeBackend and looks at the type it gets.
 */
#include "platform/display/RecordingDisplayMode.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/display/MakeDisplayModeBackend.h"
#include "platform/display/SystemDisplayMode.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

class RecordingDisplayModeTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }
};

TEST_F(RecordingDisplayModeTest, RecordsAndLogsEveryRequestWithTheXrandrCommandAndRefusesWhenTold) {
  // A refused request is recorded and logged like any other; only the result and the "(refused)"
  // mark differ.
  for (bool refusing : {false, true}) {
    SCOPED_TRACE(refusing);
    Log::memory().clear();
    RecordingDisplayMode display;
    display.SetRefusing(refusing);
    EXPECT_EQ(display.ApplyMode(QStringLiteral("HDMI-1"), 640, 480, 85), !refusing);
    EXPECT_EQ(display.ApplyMode(QStringLiteral("DP-2"), 1280, 1024, 60.02), !refusing);
    // The rate is written as short as it goes: 85 without decimals, 60.02 with both.
    EXPECT_EQ(display.Calls(), QStringList({"mode HDMI-1 640x480@85", "mode DP-2 1280x1024@60.02"}));
    // A check of the real binary reads the requests from the log.
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Display: recorded mode HDMI-1 640x480@85 <xrandr --output HDMI-1 --mode 640x480 --rate 85>")));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Display: recorded mode DP-2 1280x1024@60.02 <xrandr --output DP-2 --mode 1280x1024 --rate 60.02>")));
    EXPECT_EQ(log.contains(QStringLiteral("(refused)")), refusing);
  }
}

TEST_F(RecordingDisplayModeTest, TheEnvironmentChoosesTheRecorder) {
  // An unset variable and an empty one both read as an empty array, so whether it was set is
  // remembered separately.
  const bool wasSet = qEnvironmentVariableIsSet("QORVANE_DISPLAY");
  const QByteArray before = qgetenv("QORVANE_DISPLAY");
  // A guard rather than code at the end, because a failed ASSERT_NE leaves the test early.
  ScopedRestore restore([&] {
    if (wasSet)
      qputenv("QORVANE_DISPLAY", before);
    else
      qunsetenv("QORVANE_DISPLAY");
  });
  const struct Case {
    const char* value;  // null: unset
    bool recorder;
    const char* logText;  // null: nothing asked of the log
  } cases[] = {{nullptr, false, nullptr},
               {"record", true, "Display: mode changes are recorded"},
               {"xrandr", false, "Display: unknown QORVANE_DISPLAY <xrandr>, the system is used"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    Log::memory().clear();
    if (c.value)
      qputenv("QORVANE_DISPLAY", c.value);
    else
      qunsetenv("QORVANE_DISPLAY");
    const std::unique_ptr<DisplayModeBackend> backend = MakeDisplayModeBackend();
    ASSERT_NE(backend, nullptr);
    // Exactly one of the two types must match; an unknown value falls back to the system's
    // backend, with a line in the log.
    EXPECT_EQ(dynamic_cast<RecordingDisplayMode*>(backend.get()) != nullptr, c.recorder);
    EXPECT_EQ(dynamic_cast<SystemDisplayMode*>(backend.get()) != nullptr, !c.recorder);
    if (c.logText) {
      EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logText)));
    }
  }
}
