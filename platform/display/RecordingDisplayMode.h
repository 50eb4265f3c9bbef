#pragma once
// A display-mode backend that switches nothing: it records every request as a
// text ("mode HDMI-1 640x480@85") and logs it with the xrandr command the
// system backend would run, so tests and a check of the real binary
// (QORVANE_DISPLAY=record) see what the player asked for. It can be told to
// refuse, as a display would.

#include <QStringList>

#include "platform/display/DisplayModeBackend.h"

class RecordingDisplayMode : public DisplayModeBackend {
 public:
  bool ApplyMode(const QString& outputName, int width, int height, double refreshRate) override;

  const QStringList& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // While refusing, requests are still recorded but return false.
  void SetRefusing(bool refusing) { refusing_ = refusing; }

 private:
  QStringList calls_;
  bool refusing_ = false;
};
