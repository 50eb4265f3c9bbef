/*
 * Checks how the second monitor's display mode is set from the settings and put back, with a
 * recording display in place of a real one. Set reads width, height and frequency from the
 * section, falls back to a default for each value that is missing or out of range, and asks the
 * display for the result. Restore asks for the mode held in the snapshot given at construction.
 * The tests compare the recorded calls, the stored keys and the shared log, which is emptied
 * around each test.
 */
#include "mainwindow/SecondaryMonitorMode.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/TPropertyStorage.h"
#include "platform/display/RecordingDisplayMode.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

class SecondaryMonitorModeTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }

  // A static inside the function is built on first use, and returning a reference to it is fine
  // because it lives until the program ends.
  static const QString& section() {
    static const QString name = QStringLiteral("SecondaryMonitor");
    return name;
  }
  // A 1280 x 1024 monitor right of a full-HD one, on a desktop scaled by 2.
  static DisplayModeSnapshot secondMonitor() {
    // The rectangle is in scaled units and the last size in device pixels: 640 x 512 times 2 is
    // 1280 x 1024. Restoring must use the latter.
    return DisplayModeSnapshot{QRect(1920, 0, 640, 512), 60.02, true, QStringLiteral("HDMI-1"),
                               QSize(1280, 1024)};
  }
  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }
};

TEST_F(SecondaryMonitorModeTest, SetAppliesTheStoredModeAndWritesMissingKeysWithTheirDefaults) {
  // Filled in two steps: the call with two strings replaces %1 and %2 together, then each single
  // call takes the lowest number left, so lower limit, upper limit and default must follow in that
  // order.
  const QString bad =
      QStringLiteral("Main: [SecondaryMonitor] %1 <%2> is not a number from %3 to %4, %5 is used");
  const struct Case {
    const char* name;
    // The stored keys with their spelling; a null value leaves the key out.
    const char* keys[3];
    // A null pointer means that the key is not stored at all, which differs from a stored value
    // that is wrong: only the missing key is written.
    const char* values[3];
    const char* call;
    const char* valuesAfter[3];  // the file afterwards, in the order of keys
    QString error;               // empty: nothing logged as wrong
  } cases[] = {
      {"section missing",
       {"Width", "height", "Frequency"},
       {nullptr, nullptr, nullptr},
       "mode HDMI-1 640x480@85",
       {"640", "480", "85"},
       {}},
      {"set by the user",
       {"Width", "height", "Frequency"},
       {"1024", "768", "60"},
       "mode HDMI-1 1024x768@60",
       {"1024", "768", "60"},
       {}},
      // Keys are found whatever their case, and keep the spelling they have.
      {"keys in other cases",
       {"WIDTH", "Height", "frequency"},
       {"800", "600", "75"},
       "mode HDMI-1 800x600@75",
       {"800", "600", "75"},
       {}},
      // A bad value is used as the default but stays in the file for the user to mend.
      {"width no number",
       {"Width", "height", "Frequency"},
       {"abc", "600", "75"},
       "mode HDMI-1 640x600@75",
       {"abc", "600", "75"},
       bad.arg(QStringLiteral("Width"), QStringLiteral("abc")).arg(100).arg(16384).arg(640)},
      {"width too large, frequency missing",
       {"Width", "height", "Frequency"},
       {"100000", "600", nullptr},
       "mode HDMI-1 640x600@85",
       {"100000", "600", "85"},
       bad.arg(QStringLiteral("Width"), QStringLiteral("100000")).arg(100).arg(16384).arg(640)},
      {"height negative",
       {"Width", "height", "Frequency"},
       {"800", "-600", "75"},
       "mode HDMI-1 800x480@75",
       {"800", "-600", "75"},
       bad.arg(QStringLiteral("height"), QStringLiteral("-600")).arg(100).arg(16384).arg(480)},
      {"frequency zero",
       {"Width", "height", "Frequency"},
       {"800", "600", "0"},
       "mode HDMI-1 800x600@85",
       {"800", "600", "0"},
       bad.arg(QStringLiteral("Frequency"), QStringLiteral("0")).arg(20).arg(500).arg(85)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    // Fresh for each case, since Set writes defaults that the next case would otherwise find as
    // stored values.
    ScopedSettings settings;
    for (int i = 0; i < 3; ++i) {
      if (c.values[i]) TPropertyStorage::WriteString(section(), c.keys[i], c.values[i]);
    }
    RecordingDisplayMode display;
    SecondaryMonitorMode mode(display, secondMonitor());

    // A bad value does not make Set fail; it succeeds with the default in its place.
    EXPECT_TRUE(mode.Set());
    EXPECT_EQ(display.Calls(), QStringList{c.call});
    const IniDocument& file = settings.store().Document();
    // Collected in file order. With the frequency missing, Width and height are already there and
    // the new key is appended, so the order still matches the table.
    QStringList valuesAfter;
    for (const QString& key : file.keys(section())) valuesAfter << file.value(section(), key).value_or("?");
    // Shows that a rejected value is not overwritten: "100000" stays although 640 was used, while
    // the missing frequency has become "85".
    EXPECT_EQ(valuesAfter, QStringList({c.valuesAfter[0], c.valuesAfter[1], c.valuesAfter[2]}));
    // A missing key is written in the spelling the player reads it with.
    EXPECT_EQ(file.keys(section()), QStringList({c.keys[0], c.keys[1], c.keys[2]}));
    if (c.error.isEmpty()) {
      EXPECT_FALSE(logged(QStringLiteral("is not a number"))) << Log::memory().toText().toStdString();
    } else {
      EXPECT_TRUE(logged(c.error)) << Log::memory().toText().toStdString();
    }
  }
}

TEST_F(SecondaryMonitorModeTest, RestorePutsBackTheModeOfTheStartInDevicePixels) {
  ScopedSettings settings;
  RecordingDisplayMode display;
  SecondaryMonitorMode mode(display, secondMonitor());
  ASSERT_TRUE(mode.Set());
  EXPECT_TRUE(mode.Restore());
  // Nothing is stored, so the first call uses the three defaults. The second takes the snapshot's
  // device pixels and keeps the fraction of 60.02.
  EXPECT_EQ(display.Calls(), QStringList({"mode HDMI-1 640x480@85", "mode HDMI-1 1280x1024@60.02"}));
}

TEST_F(SecondaryMonitorModeTest, ARefusedModeIsReportedAndLogged) {
  ScopedSettings settings;
  RecordingDisplayMode display;
  display.SetRefusing(true);
  SecondaryMonitorMode mode(display, secondMonitor());
  EXPECT_FALSE(mode.Set());
  EXPECT_FALSE(mode.Restore());
  // A refused request is recorded as well. Both calls are there, so Restore tries even though Set
  // failed before it.
  EXPECT_EQ(display.Calls().size(), 2);
  EXPECT_TRUE(logged(QStringLiteral("Main: the secondary monitor <HDMI-1> kept its display mode")));
  EXPECT_TRUE(logged(QStringLiteral("Main: the secondary monitor <HDMI-1> was not restored")));
}

TEST_F(SecondaryMonitorModeTest, WithOneMonitorNothingIsSwitchedOrWritten) {
  ScopedSettings settings;
  RecordingDisplayMode display;
  // A default-made snapshot stands for a desktop without a second monitor.
  SecondaryMonitorMode mode(display, DisplayModeSnapshot{});
  EXPECT_FALSE(mode.Set());
  EXPECT_FALSE(mode.Restore());
  EXPECT_TRUE(display.Calls().isEmpty());
  // The defaults are not written either, so Set must notice the missing monitor before it reads
  // the settings.
  EXPECT_FALSE(settings.store().Document().hasSection(section()));
  EXPECT_TRUE(logged(QStringLiteral("Main: no secondary monitor, no display mode is set")));
  EXPECT_TRUE(logged(QStringLiteral("Main: no secondary monitor, no display mode is restored")));
}
