#pragma once
// The custom graphics switch as a test sets it.

#include <atomic>

#include "mainwindow/skin/CustomGraphicsSwitch.h"

class CustomGraphicsFlag : public CustomGraphicsSwitch {
 public:
  explicit CustomGraphicsFlag(bool on) : on(on) {}
  bool CustomGraphicsOn() const override { return on.load(); }
  std::atomic<bool> on;
};
