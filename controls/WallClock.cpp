/*
 * Hands out one shared clock, built on first use, that reads the system time.
 */
#include "controls/WallClock.h"

namespace {

class SystemWallClock : public WallClock {
 public:
  QTime Now() const override { return QTime::currentTime(); }
};

}  // namespace

const WallClock& WallClock::System() {
  static const SystemWallClock clock;
  return clock;
}
