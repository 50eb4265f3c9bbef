#pragma once

#include "platform/audio/ChannelEffect.h"

// The normaliser's gain stage: scales a song so that its measured peak lands on the target level.
// Works in float where 1.0 is full scale, and saturates at full scale instead of wrapping round as
// a 16-bit product would, because the peak may have been measured under other equaliser settings.
class NormalizerGain : public ChannelEffect {
 public:
  // target and peak are on the 16-bit scale (32768 = full scale): the target level (27852.8 for
  // 0.85) and the song's largest absolute sample. A peak of 0 or less (silent or unmeasured song)
  // leaves the sound unchanged.
  NormalizerGain(float target, int peak);

  float factor() const { return factor_; }
  void process(float* frames, int frameCount, int channels, int sampleRate) override;

 private:
  float factor_;
};
