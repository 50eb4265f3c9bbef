#pragma once

#include <array>
#include <vector>

#include "platform/audio/ChannelEffect.h"

// The parameter record of the reverb, as the engine reads and writes it.
struct ReverbParameters {
  float inGain = 0.0f;             // dB, -96..0, on the signal fed to the reverb
  float reverbMix = 0.0f;          // dB, -96..0, level of the reverberated signal
  float reverbTime = 1000.0f;      // ms, 0.001..3000, time for the tail to fall by 60 dB
  float highFreqRtRatio = 0.001f;  // 0.001..0.999, decay time of the highs over that of the lows
};

// A Schroeder-Moorer reverb in the shape Freeverb made popular: eight parallel damped combs
// feeding four series allpasses per channel. Output = dry + 10^(mix/20) * wet; the wet path is
// scaled so that its impulse response carries about unit energy whatever the reverb time, which
// makes the mix level mean what it says.
//
// Not thread-safe: the owner serialises parameter changes against processing (the channel lock).
class Reverb : public ChannelEffect {
 public:
  Reverb();

  // Refuses (returns false, changes nothing) a record outside the ranges above or not finite.
  bool setParameters(const ReverbParameters& parameters);
  ReverbParameters parameters() const { return parameters_; }

  // Allocates the delay lines for the channel's layout and rate, so that the audio thread never
  // allocates. Until then, and for channels beyond those prepared, the sound passes through dry.
  void prepare(int channels, int sampleRate) override;
  void process(float* frames, int frameCount, int channels, int sampleRate) override;
  // Empties the delay lines, as after a seek.
  void reset() override;

 private:
  static constexpr int kCombCount = 8;
  static constexpr int kAllpassCount = 4;

  struct Comb {
    std::vector<float> buffer;
    int position = 0;
    float feedback = 0.0f;
    float damping = 0.0f;  // pole of the one-pole lowpass inside the loop
    float lowpassState = 0.0f;
  };
  struct Allpass {
    std::vector<float> buffer;
    int position = 0;
  };
  struct ChannelState {
    std::array<Comb, kCombCount> combs;
    std::array<Allpass, kAllpassCount> allpasses;
  };

  void updateGains();

  int sampleRate_ = 44100;
  ReverbParameters parameters_;
  std::vector<ChannelState> channels_;
  float inputGain_ = 1.0f;  // input gain times the unit-energy normalisation of the combs
  float wetGain_ = 1.0f;
  bool bypassed_ = false;
};
