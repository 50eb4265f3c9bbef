#pragma once
// The secondary monitor's display mode: full-screen visualisation wants the
// size and refresh rate of [SecondaryMonitor] there, and at the end the
// monitor gets back the mode it had when the player started.

#include "mainwindow/MonitorWalk.h"

class DisplayModeBackend;

class SecondaryMonitorMode {
 public:
  // secondaryDisplayMode: the secondary monitor as the player found it; not
  // valid when there is one monitor only, and then nothing is ever switched.
  SecondaryMonitorMode(DisplayModeBackend& backend, const DisplayModeSnapshot& secondaryDisplayMode);

  // Switches to [SecondaryMonitor] "Width" x "height" at "Frequency" Hz (missing
  // keys are written with 640 x 480 at 85 Hz). False when nothing was switched.
  bool Set();
  // Puts back the mode of the start. False when nothing was switched.
  bool Restore();

 private:
  // A value from [SecondaryMonitor]; one that is no number in [lowest, highest]
  // is logged and replaced by def, but stays in the file for the user to mend.
  static int readSetting(const QString& key, int def, int lowest, int highest);

  DisplayModeBackend& backend_;
  const DisplayModeSnapshot secondaryDisplayMode_;
};
