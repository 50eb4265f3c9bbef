#pragma once
// Signals rendered in memory and level measurements for the signal-processing tests.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace DspSignals {

// The rate and layout the signal-processing tests render at.
constexpr int kRate = 44100;
constexpr int kChannels = 2;

// Interleaved frames of a sine on every channel.
inline std::vector<float> sine(double frequency, int frames, int sampleRate = 44100, int channels = 2,
                               double amplitude = 0.5) {
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    const float value =
        static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = value;
  }
  return samples;
}

// Reproducible white noise in [-amplitude, amplitude] on every channel (independent per channel).
inline std::vector<float> noise(int frames, int channels = 2, double amplitude = 0.5, uint32_t seed = 12345) {
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (float& sample : samples) {
    seed = seed * 1664525u + 1013904223u;
    sample = static_cast<float>(amplitude * (static_cast<double>(seed) / 2147483648.0 - 1.0));
  }
  return samples;
}

// RMS level in dB (full scale = 0 dB for a unit square wave) of one channel over frames [from, to).
inline double rmsDb(const std::vector<float>& samples, int channels, int channel, int from, int to) {
  double energy = 0.0;
  for (int i = from; i < to; ++i) {
    const double value = samples[static_cast<size_t>(i) * channels + channel];
    energy += value * value;
  }
  return 10.0 * std::log10(energy / (to - from) + 1e-30);
}

// Frequency of a steady tone in one channel, from its rising zero crossings (interpolated).
inline double zeroCrossingFrequency(const std::vector<float>& samples, int channels, int channel, int from,
                                    int to, int sampleRate) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (int i = from + 1; i < to; ++i) {
    const double before = samples[static_cast<size_t>(i - 1) * channels + channel];
    const double after = samples[static_cast<size_t>(i) * channels + channel];
    if (before < 0.0 && after >= 0.0) {
      const double at = (i - 1) + before / (before - after);
      if (first < 0.0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * sampleRate / (last - first);
}

}  // namespace DspSignals
