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
