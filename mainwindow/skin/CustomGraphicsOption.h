#pragma once
// The window's custom graphics switch: the option "use custom library
// graphics", read anew on every ask so a change applies to the next read.

#include "mainwindow/skin/CustomGraphicsSwitch.h"

class CustomGraphicsOption : public CustomGraphicsSwitch {
 public:
  bool CustomGraphicsOn() const override;
};
