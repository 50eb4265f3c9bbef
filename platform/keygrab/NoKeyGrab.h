#pragma once
// Where the display offers no way to take keys from other windows (Wayland, the offscreen
// platform): nothing is taken, and the first Enable says so in the log.

#include <QString>
#include <utility>

#include "platform/keygrab/SystemKeyGrab.h"

class NoKeyGrab : public SystemKeyGrab {
 public:
  // platformName: the display's kind, for the log.
  explicit NoKeyGrab(QString platformName) : platformName_(std::move(platformName)) {}

  void Enable() override;
  void Refresh() override {}
  void Disable() override {}

 private:
  QString platformName_;
  bool told_ = false;
};
