#pragma once
// The time of day the song list's clock shows. Tests give their own.

#include <QTime>

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual QTime Now() const = 0;
  // The system's local time.
  static const WallClock& System();
};
