#pragma once
// The player's volume scale 0..65535 laid onto an element's own range and back,
// rounded to the nearest step; the ends meet the ends.

#include <algorithm>

struct MixerScale {
  static constexpr int kTop = 65535;

  // value (clamped to 0..65535) as a level in min..max.
  static long ToLevel(int value, long min, long max) {
    const long long clamped = std::clamp(value, 0, kTop);
    if (max <= min)
      return min;
    const long long span = static_cast<long long>(max) - min;
    return static_cast<long>(min + (clamped * span + kTop / 2) / kTop);
  }

  // level (clamped to min..max) as a value in 0..65535.
  static int ToValue(long level, long min, long max) {
    if (max <= min)
      return 0;
    const long long span = static_cast<long long>(max) - min;
    const long long offset = std::clamp<long long>(static_cast<long long>(level) - min, 0, span);
    return static_cast<int>((offset * kTop + span / 2) / span);
  }
};
