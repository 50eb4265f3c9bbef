#pragma once

#include <atomic>

#include "platform/audio/ChannelEffect.h"

// A channel's own volume as a link of its effect chain: a plain gain the owner may change from any
// thread while the mixer runs. The playing song, a preview and a scan each carry their own, so
// setting one never changes the loudness of another.
class VolumeGain : public ChannelEffect {
 public:
  explicit VolumeGain(float gain = 1.0f) : gain_(gain) {}

  void setGain(float gain) { gain_.store(gain < 0.0f ? 0.0f : gain, std::memory_order_relaxed); }
  float gain() const { return gain_.load(std::memory_order_relaxed); }

  void process(float* frames, int frameCount, int channels, int sampleRate) override {
    const float gain = gain_.load(std::memory_order_relaxed);
    if (gain == 1.0f || frames == nullptr) return;
    const long count = static_cast<long>(frameCount) * channels;
    for (long i = 0; i < count; ++i) frames[i] *= gain;
  }

 private:
  std::atomic<float> gain_;
};
