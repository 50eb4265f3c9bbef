#pragma once
// Whether the skin archives' readers take custom graphics from the data
// folder in place of archive members. Asked on every read.

class CustomGraphicsSwitch {
 public:
  virtual ~CustomGraphicsSwitch() = default;
  virtual bool CustomGraphicsOn() const = 0;
};
