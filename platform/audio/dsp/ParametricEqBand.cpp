#include "platform/audio/dsp/ParametricEqBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/dsp/DenormalGuard.h"

namespace {
constexpr float kMinBandwidth = 1.0f;
constexpr float kMaxBandwidth = 36.0f;
constexpr float kMaxGainDb = 15.0f;
}  // namespace

ParametricEqBand::ParametricEqBand() { computeCoefficients(); }

void ParametricEqBand::prepare(int channels, int sampleRate) {
  if (sampleRate > 0) sampleRate_ = sampleRate;
  computeCoefficients();
  reset();
}

bool ParametricEqBand::setParameters(const ParametricEqParameters& parameters) {
  const bool valid = std::isfinite(parameters.center) && parameters.center > 0.0f &&
                     parameters.bandwidth >= kMinBandwidth && parameters.bandwidth <= kMaxBandwidth &&
                     std::abs(parameters.gain) <= kMaxGainDb;
  if (!valid) return false;
  parameters_ = parameters;
  computeCoefficients();
  return true;
}

void ParametricEqBand::computeCoefficients() {
  const double center = std::min<double>(parameters_.center, kMaxCenterRatio * sampleRate_);
  const double octaves = parameters_.bandwidth / 12.0;
  const double amplitude = std::pow(10.0, parameters_.gain / 40.0);
  const double w0 = 2.0 * std::numbers::pi * center / sampleRate_;
  const double sinW0 = std::sin(w0);
  const double cosW0 = std::cos(w0);
  // Bandwidth given in octaves, with the cookbook's correction for the bilinear warping.
  const double alpha = sinW0 * std::sinh(std::numbers::ln2 / 2.0 * octaves * w0 / sinW0);
  const double a0 = 1.0 + alpha / amplitude;
  b0_ = (1.0 + alpha * amplitude) / a0;
  b1_ = -2.0 * cosW0 / a0;
  b2_ = (1.0 - alpha * amplitude) / a0;
  a1_ = -2.0 * cosW0 / a0;
  a2_ = (1.0 - alpha / amplitude) / a0;
}

void ParametricEqBand::process(float* frames, int frameCount, int channels, int sampleRate) {
  if (frames == nullptr || frameCount <= 0 || channels <= 0) return;
  // At 0 dB the band is the identity: skip its work (a flat equaliser costs a peak scan nothing)
  // and start from rest when it is raised again.
  if (parameters_.gain == 0.0f) {
    history_ = {};
    return;
  }
  DenormalGuard denormals;
  if (channels == 2) {
    processStereo(frames, frameCount);
    return;
  }
  const int filtered = std::min(channels, kMaxChannels);
  for (int c = 0; c < filtered; ++c) {
    // Transposed direct form II: two state words per channel, good numerics in double.
    double z1 = history_[c].z1;
    double z2 = history_[c].z2;
    float* sample = frames + c;
    for (int i = 0; i < frameCount; ++i, sample += channels) {
      const double in = *sample;
      const double out = b0_ * in + z1;
      z1 = b1_ * in - a1_ * out + z2;
      z2 = b2_ * in - a2_ * out;
      *sample = static_cast<float>(out);
    }
    history_[c] = {z1, z2};
  }
}

void ParametricEqBand::processStereo(float* frames, int frameCount) {
  // Both channels in one pass: two independent recursions the processor can overlap, which
  // halves the time of the usual stereo song against one channel after the other.
  double left1 = history_[0].z1, left2 = history_[0].z2;
  double right1 = history_[1].z1, right2 = history_[1].z2;
  for (int i = 0; i < frameCount; ++i) {
    const double left = frames[2 * i];
    const double right = frames[2 * i + 1];
    const double leftOut = b0_ * left + left1;
    const double rightOut = b0_ * right + right1;
    left1 = b1_ * left - a1_ * leftOut + left2;
    right1 = b1_ * right - a1_ * rightOut + right2;
    left2 = b2_ * left - a2_ * leftOut;
    right2 = b2_ * right - a2_ * rightOut;
    frames[2 * i] = static_cast<float>(leftOut);
    frames[2 * i + 1] = static_cast<float>(rightOut);
  }
  history_[0] = {left1, left2};
  history_[1] = {right1, right2};
}

void ParametricEqBand::reset() { history_.fill(History{}); }
