/*
 * Scales each sample by one factor fixed at construction and clamps the product to full scale.
 */
#include "platform/audio/dsp/NormalizerGain.h"

#include <algorithm>
#include <cmath>

// Target 27852.8 over peak 16384 gives 1.7; a target that is not finite and positive gives 1.
NormalizerGain::NormalizerGain(float target, int peak)
    : factor_(peak > 0 && std::isfinite(target) && target > 0.0f ? target / static_cast<float>(peak) : 1.0f) {
}

void NormalizerGain::process(float* frames, int frameCount, int channels, int sampleRate) {
  if (frames == nullptr || frameCount <= 0 || channels <= 0 || factor_ == 1.0f) return;
  const long count = static_cast<long>(frameCount) * channels;
  for (long i = 0; i < count; ++i) frames[i] = std::clamp(frames[i] * factor_, -1.0f, 1.0f);
}
