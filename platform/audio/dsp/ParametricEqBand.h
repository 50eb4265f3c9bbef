#pragma once

#include <array>

#include "platform/audio/ChannelEffect.h"

// The parameter record of one equaliser band, as the engine reads and writes it.
struct ParametricEqParameters {
  float center = 8000.0f;   // Hz
  float bandwidth = 12.0f;  // semitones, 1..36
  float gain = 0.0f;        // dB, -15..15
};

// One band of the parametric equaliser: a peaking biquad after Robert Bristow-Johnson's audio EQ
// cookbook, run over interleaved float frames at the channel's own sample rate.
//
// Not thread-safe: the owner serialises parameter changes against processing (the channel lock).
class ParametricEqBand : public ChannelEffect {
 public:
  // Channels beyond this pass through untouched; 7.1 is the widest layout a decoder hands us.
  static constexpr int kMaxChannels = 8;
  // The cookbook filter turns into a broad shelf as the centre nears Nyquist; 0.45 of the rate
  // keeps a 16 kHz band working at 44.1 kHz and sensible at 32 kHz.
  static constexpr double kMaxCenterRatio = 0.45;

  // Runs at 44.1 kHz until prepare() gives the channel's rate.
  ParametricEqBand();

  // Refuses (returns false, changes nothing) a record outside the ranges above or not finite.
  bool setParameters(const ParametricEqParameters& parameters);
  ParametricEqParameters parameters() const { return parameters_; }

  void prepare(int channels, int sampleRate) override;
  void process(float* frames, int frameCount, int channels, int sampleRate) override;
  void reset() override;

 private:
  friend class ParametricEqCascade;

  struct History {
    double z1 = 0.0;
    double z2 = 0.0;
  };

  void computeCoefficients();
  void processStereo(float* frames, int frameCount);

  int sampleRate_ = 44100;
  ParametricEqParameters parameters_;
  // Normalised so that a0 = 1.
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  std::array<History, kMaxChannels> history_{};
};
