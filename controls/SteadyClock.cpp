/*
 * Reads the system's monotonic clock through one shared instance.
 */
#include "controls/SteadyClock.h"

#include <chrono>

namespace {

class SystemSteadyClock : public SteadyClock {
 public:
  quint32 Now() const override {
    using namespace std::chrono;
    // Keeps the low 32 bits, so it wraps about every 49.7 days.
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

}  // namespace

const SteadyClock& SteadyClock::System() {
  static const SystemSteadyClock clock;
  return clock;
}
