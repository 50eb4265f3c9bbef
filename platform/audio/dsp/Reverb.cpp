#include "platform/audio/dsp/Reverb.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp/DenormalGuard.h"

namespace {
// Freeverb's delay lengths in samples at 44.1 kHz, chosen mutually prime-ish so that the comb
// resonances do not line up; scaled to the channel's rate.
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassTuning = {556, 441, 341, 225};
// Odd channels use slightly longer lines so that left and right tails are uncorrelated.
constexpr int kStereoSpread = 23;
constexpr double kTuningRate = 44100.0;
constexpr float kAllpassFeedback = 0.5f;
// Below a ratio of about 0.17 the one-pole loop filter that realises the high-frequency decay
// would leave only a rumble; the damping stops at Freeverb's strongest setting instead.
constexpr double kMaxDamping = 0.4;

constexpr float kMinLevelDb = -96.0f;
constexpr float kMinTimeMs = 0.001f;
constexpr float kMaxTimeMs = 3000.0f;
constexpr float kMinRatio = 0.001f;
constexpr float kMaxRatio = 0.999f;

bool inRange(float value, float low, float high) {
  return std::isfinite(value) && value >= low && value <= high;
}

float dbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }
}  // namespace

Reverb::Reverb() { updateGains(); }

void Reverb::prepare(int channels, int sampleRate) {
  if (sampleRate > 0) sampleRate_ = sampleRate;
  channels_.assign(std::max(channels, 0), ChannelState{});
  const double scale = sampleRate_ / kTuningRate;
  for (size_t c = 0; c < channels_.size(); ++c) {
    const int spread = (c % 2 == 1) ? kStereoSpread : 0;
    for (int i = 0; i < kCombCount; ++i) {
      channels_[c].combs[i].buffer.assign(std::max(1, static_cast<int>((kCombTuning[i] + spread) * scale)),
                                          0.0f);
    }
    for (int i = 0; i < kAllpassCount; ++i) {
      channels_[c].allpasses[i].buffer.assign(
          std::max(1, static_cast<int>((kAllpassTuning[i] + spread) * scale)), 0.0f);
    }
  }
  updateGains();
}

bool Reverb::setParameters(const ReverbParameters& parameters) {
  const bool valid = inRange(parameters.inGain, kMinLevelDb, 0.0f) &&
                     inRange(parameters.reverbMix, kMinLevelDb, 0.0f) &&
                     inRange(parameters.reverbTime, kMinTimeMs, kMaxTimeMs) &&
                     inRange(parameters.highFreqRtRatio, kMinRatio, kMaxRatio);
  if (!valid) return false;
  parameters_ = parameters;
  updateGains();
  return true;
}

void Reverb::updateGains() {
  const double rt60Samples = parameters_.reverbTime / 1000.0 * sampleRate_;
  double combEnergy = 0.0;
  for (ChannelState& channel : channels_) {
    combEnergy = 0.0;
    for (Comb& comb : channel.combs) {
      const double delay = static_cast<double>(comb.buffer.size());
      // Each pass round the loop must lose delay/rt60 of the 60 dB.
      const double feedback = std::pow(10.0, -3.0 * delay / rt60Samples);
      // Jot's absorbent loop: the lowpass keeps DC at unity and brings Nyquist down to what the
      // shorter high-frequency decay time asks for.
      const double nyquistRatio =
          std::pow(10.0, -3.0 * delay / rt60Samples * (1.0 / parameters_.highFreqRtRatio - 1.0));
      comb.feedback = static_cast<float>(feedback);
      comb.damping = static_cast<float>(std::min(kMaxDamping, (1.0 - nyquistRatio) / (1.0 + nyquistRatio)));
      combEnergy += 1.0 / (1.0 - feedback * feedback);
    }
  }
  const double normalisation = combEnergy > 0.0 ? 1.0 / std::sqrt(combEnergy) : 0.0;
  inputGain_ = static_cast<float>(dbToGain(parameters_.inGain) * normalisation);
  wetGain_ = dbToGain(parameters_.reverbMix);
}

void Reverb::process(float* frames, int frameCount, int channels, int sampleRate) {
  if (frames == nullptr || frameCount <= 0 || channels <= 0) return;
  // At the bottom of the mix range the wet signal is 96 dB down: most songs play with the reverb
  // slider at 0, so it is not computed at all. Coming back, the lines start empty rather than
  // replaying what they held when the reverb went quiet.
  if (parameters_.reverbMix <= kMinLevelDb) {
    bypassed_ = true;
    return;
  }
  if (bypassed_) {
    reset();
    bypassed_ = false;
  }
  DenormalGuard denormals;
  const int reverberated = std::min<int>(channels, static_cast<int>(channels_.size()));
  for (int c = 0; c < reverberated; ++c) {
    ChannelState& state = channels_[c];
    float* sample = frames + c;
    for (int i = 0; i < frameCount; ++i, sample += channels) {
      const float dry = *sample;
      const float input = dry * inputGain_;
      float wet = 0.0f;
      for (Comb& comb : state.combs) {
        const float delayed = comb.buffer[comb.position];
        comb.lowpassState = delayed * (1.0f - comb.damping) + comb.lowpassState * comb.damping;
        comb.buffer[comb.position] = input + comb.lowpassState * comb.feedback;
        if (++comb.position == static_cast<int>(comb.buffer.size())) comb.position = 0;
        wet += delayed;
      }
      for (Allpass& allpass : state.allpasses) {
        // Schroeder allpass: flat magnitude, so it diffuses without colouring or changing energy.
        const float delayed = allpass.buffer[allpass.position];
        const float fed = wet + kAllpassFeedback * delayed;
        allpass.buffer[allpass.position] = fed;
        if (++allpass.position == static_cast<int>(allpass.buffer.size())) allpass.position = 0;
        wet = delayed - kAllpassFeedback * fed;
      }
      *sample = dry + wetGain_ * wet;
    }
  }
}

void Reverb::reset() {
  for (ChannelState& channel : channels_) {
    for (Comb& comb : channel.combs) {
      std::fill(comb.buffer.begin(), comb.buffer.end(), 0.0f);
      comb.position = 0;
      comb.lowpassState = 0.0f;
    }
    for (Allpass& allpass : channel.allpasses) {
      std::fill(allpass.buffer.begin(), allpass.buffer.end(), 0.0f);
      allpass.position = 0;
    }
  }
}
