/*
 * Feeds hand-built monitor lists to MonitorWalk::Walk, so no real screens are needed, and checks
 * which indexes it picks as primary and secondary. The display mode returned with the choice must
 * describe the secondary monitor, and is not valid when there is none.
 */
#include "mainwindow/MonitorWalk.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

TEST(MonitorWalk, PrimaryAndSecondaryFollowTheWalkOrder) {
  struct Case {
    const char* name;
    QList<bool> primaryFlags;
    int primary;
    int secondary;
    bool noPrimaryError;
  };
  // The secondary depends on where the primary stands: of two others before it the later is taken,
  // of two after it the earlier. Without a flagged primary, monitor 0 stands in and an error is
  // logged.
  const Case cases[] = {
      {"other, other, primary", {false, false, true}, 2, 1, false},
      {"primary, other, other", {true, false, false}, 0, 1, false},
      {"none flagged primary", {false, false}, 0, 1, true},
      {"one monitor", {true}, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    QList<MonitorInfo> monitors;
    for (int i = 0; i < c.primaryFlags.size(); ++i) {
      // Each monitor gets its own numbers, index 2 being 1720 wide at 52 Hz, so a snapshot of the
      // wrong one shows.
      monitors.append(MonitorInfo{QRect(1920 * i, 0, 1920 - 100 * i, 1080), c.primaryFlags.at(i), 50.0 + i});
    }
    const MonitorChoice choice = MonitorWalk::Walk(monitors);
    EXPECT_EQ(choice.primaryMonitor, c.primary);
    EXPECT_EQ(choice.secondaryMonitor, c.secondary);
    EXPECT_EQ(Log::memory().toText().contains("Main: ERROR - No Primary screen found! Using monitor 0"),
              c.noPrimaryError);
    EXPECT_EQ(choice.secondaryDisplayMode.valid, c.secondary >= 0);
    if (c.secondary >= 0) {
      EXPECT_EQ(choice.secondaryDisplayMode.geometry, monitors.at(c.secondary).geometry);
      EXPECT_EQ(choice.secondaryDisplayMode.refreshRate, monitors.at(c.secondary).refreshRate);
    }
  }
}

TEST(MonitorWalk, TheSnapshotNamesTheOutputAndCountsDevicePixels) {
  const struct Case {
    const char* name;
    QSize modeSize;  // as the screen reported it
    // Without a reported mode size, the size of the monitor's geometry is used.
    QSize snapshot;
  } cases[] = {
      {"scaled desktop", QSize(2560, 2048), QSize(2560, 2048)},
      {"no mode size reported", QSize(), QSize(1280, 1024)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<MonitorInfo> monitors{
        MonitorInfo{QRect(0, 0, 1920, 1080), true, 60.0, QStringLiteral("eDP-1"), QSize(1920, 1080)},
        MonitorInfo{QRect(1920, 0, 1280, 1024), false, 75.0, QStringLiteral("HDMI-1"), c.modeSize}};
    const DisplayModeSnapshot snapshot = MonitorWalk::Walk(monitors).secondaryDisplayMode;
    EXPECT_EQ(snapshot.outputName, QStringLiteral("HDMI-1"));
    EXPECT_EQ(snapshot.modeSize, c.snapshot);
    EXPECT_EQ(snapshot.refreshRate, 75.0);
  }
}
