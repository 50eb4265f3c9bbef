/*
 * Lists the application's screens and picks from such a list the primary monitor and a secondary
 * one, with the secondary's display mode.
 */
#include "mainwindow/MonitorWalk.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/log/Log.h"

MonitorChoice MonitorWalk::Walk(const QList<MonitorInfo>& monitors) {
  int primary = -1;
  int secondary = -1;
  Log::message(QStringLiteral("Main: Monitors=%1").arg(monitors.size()));
  // A later non-primary monitor overwrites an earlier one until the primary is found. With the
  // primary at index 2 of 3, secondary goes 0, then 1, and stays 1; with the primary at 0, it
  // becomes 1 and the loop ends.
  for (int i = 0; i < monitors.size() && (primary < 0 || secondary < 0); ++i) {
    if (monitors.at(i).primary) {
      primary = i;
      Log::message(QStringLiteral("Main: PrimaryMonitors=%1").arg(i));
    } else {
      secondary = i;
      Log::message(QStringLiteral("Main: SecondaryMonitor=%1").arg(i));
    }
  }
  MonitorChoice choice;
  if (primary < 0) {
    primary = 0;
    Log::error(QStringLiteral("Main: ERROR - No Primary screen found! Using monitor 0"));
  }
  choice.primaryMonitor = primary;
  choice.secondaryMonitor = secondary;
  // Without a secondary the snapshot keeps its default valid = false, so there is no mode to
  // restore.
  if (secondary >= 0) {
    const MonitorInfo& second = monitors.at(secondary);
    const QSize modeSize = second.modeSize.isEmpty() ? second.geometry.size() : second.modeSize;
    choice.secondaryDisplayMode =
        DisplayModeSnapshot{second.geometry, second.refreshRate, true, second.name, modeSize};
  }
  return choice;
}

QList<MonitorInfo> MonitorWalk::CurrentMonitors() {
  QList<MonitorInfo> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    // A scaled desktop reports its geometry in scaled pixels; the mode counts device pixels.
    const QSize modeSize = screen->geometry().size() * screen->devicePixelRatio();
    monitors.append(
        MonitorInfo{screen->geometry(), screen == primary, screen->refreshRate(), screen->name(), modeSize});
  }
  return monitors;
}
