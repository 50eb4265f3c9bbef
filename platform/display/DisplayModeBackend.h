#pragma once
// Switching a monitor to another display mode (size and refresh rate) for this
// session only. The player asks through this interface so tests and checks of
// the real binary can stand in a recorder (see MakeDisplayModeBackend). GUI
// thread only.

#include <QString>

class DisplayModeBackend {
 public:
  virtual ~DisplayModeBackend() = default;

  // Sets the output (the monitor's name as the screen reports it, "HDMI-1") to
  // width x height pixels at refreshRate Hz; a rate of 0 or less leaves the
  // rate to the output. False when the mode could not be set; the backend
  // logs the reason.
  virtual bool ApplyMode(const QString& outputName, int width, int height, double refreshRate) = 0;
};
