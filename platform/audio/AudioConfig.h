#pragma once
// The library's configuration values, read by the mixer and the decoder threads without locks.

#include <atomic>

struct AudioConfig {
  std::atomic<int> playbackBufferMs{5000};
  std::atomic<int> updatePeriodMs{50};
  std::atomic<int> globalStreamVolume{10000};
  std::atomic<int> netTimeoutMs{10000};
  std::atomic<int> netBufferMs{10000};
  std::atomic<int> netPlaylist{0};
  std::atomic<int> updateThreads{1};

  static AudioConfig& instance();

  // The global stream volume as a gain factor (10000 = 1.0).
  float globalGain() const { return globalStreamVolume.load(std::memory_order_relaxed) / 10000.0f; }
};
