#pragma once
// Which monitor the main window takes (the primary) and which one the
// second-monitor windows use, from the monitors in index order.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

struct MonitorInfo {
  QRect geometry;
  bool primary = false;
  double refreshRate = 0;
  QString name = {};  // the output's name, "HDMI-1"
  // The display mode's size in device pixels; empty: the geometry's size.
  QSize modeSize = {};
};

// What the secondary display ran at when the player started, restored at exit.
struct DisplayModeSnapshot {
  QRect geometry;
  double refreshRate = 0;
  bool valid = false;
  QString outputName = {};
  // In device pixels, as a display mode counts them (the geometry is scaled).
  QSize modeSize = {};
};

struct MonitorChoice {
  int primaryMonitor = 0;
  int secondaryMonitor = -1;  // -1: one monitor only
  DisplayModeSnapshot secondaryDisplayMode;
};

class MonitorWalk {
 public:
  // Visits the monitors in order and stops as soon as both are known, so the
  // secondary is the last other monitor before the primary or the first after
  // it. With none flagged primary, monitor 0 is taken and an error logged.
  static MonitorChoice Walk(const QList<MonitorInfo>& monitors);
  // The application's screens, the primary one flagged.
  static QList<MonitorInfo> CurrentMonitors();
};
