#include "platform/audio/dsp/ParametricEqCascade.h"

#include <algorithm>

#include "platform/audio/dsp/DenormalGuard.h"
#include "platform/audio/dsp/ParametricEqBand.h"

namespace {
// Left and right of one frame, in double as each band computes.
using StereoFrame = double __attribute__((vector_size(16)));
using StereoFloat = float __attribute__((vector_size(8)));
// Two bands' pairs side by side, where the processor has 256-bit vectors.
using TwoStereo = double __attribute__((vector_size(32)));
using TwoStereoFloat = float __attribute__((vector_size(16)));

// An even number of bands at most: an odd count gets a band that passes the sound through.
constexpr int kMaxSlots = ParametricEqCascade::kMaxBands + 1;

struct Coefficients {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;  // the pass-through band's
};

// The cascade's state: the bands' histories, and what each band takes in at the next step.
// Band k runs frame t - k at step t, so within a step no band waits for another and their
// recursions overlap; waiting[k] is band k-1's output of the step before (waiting[0] the frame).
struct CascadeState {
  int bandSlots = 0;
  Coefficients coefficients[kMaxSlots];
  StereoFrame z1[kMaxSlots] = {};
  StereoFrame z2[kMaxSlots] = {};
  StereoFrame waiting[kMaxSlots + 1] = {};
};

// Between bands the sound is float, as it is when each band writes its block back.
StereoFrame asFloat(StereoFrame value) {
  return __builtin_convertvector(__builtin_convertvector(value, StereoFloat), StereoFrame);
}

// One step, band by band; only the bands whose frame lies in [0, frameCount) run.
void stepBandByBand(CascadeState& state, const float* frames, int frameCount, int t) {
  if (t < frameCount) state.waiting[0] = StereoFrame{frames[2 * t], frames[2 * t + 1]};
  for (int k = state.bandSlots - 1; k >= 0; --k) {
    if (t - k < 0 || t - k >= frameCount) continue;
    // Transposed direct form II, as each band runs alone.
    const Coefficients& c = state.coefficients[k];
    const StereoFrame in = state.waiting[k];
    const StereoFrame out = c.b0 * in + state.z1[k];
    state.z1[k] = c.b1 * in - c.a1 * out + state.z2[k];
    state.z2[k] = c.b2 * in - c.a2 * out;
    state.waiting[k + 1] = asFloat(out);
  }
}

// Steps from to to (every band's frame in range), two bands a vector: band j beside band
// j + half, so each vector takes the whole vector before it as its input and no vector waits on
// itself but through its own recursion. The same operations on the same numbers as
// stepBandByBand(), so the same sound.
template <int kVectors>
__attribute__((target("avx"))) void steadyStepsTwoBandsAVector(CascadeState& state, float* frames, int from,
                                                               int to) {
  static_assert(kVectors * 2 <= kMaxSlots);
  struct Section {
    TwoStereo b0, b1, b2, a1, a2;
  };
  Section sections[kVectors];
  TwoStereo z1[kVectors], z2[kVectors], out[kVectors];
#pragma GCC unroll 8
  for (int j = 0; j < kVectors; ++j) {
    const Coefficients& low = state.coefficients[j];
    const Coefficients& high = state.coefficients[j + kVectors];
    sections[j] = {TwoStereo{low.b0, low.b0, high.b0, high.b0}, TwoStereo{low.b1, low.b1, high.b1, high.b1},
                   TwoStereo{low.b2, low.b2, high.b2, high.b2}, TwoStereo{low.a1, low.a1, high.a1, high.a1},
                   TwoStereo{low.a2, low.a2, high.a2, high.a2}};
    const StereoFrame* history1 = state.z1;
    const StereoFrame* history2 = state.z2;
    const StereoFrame* handed = state.waiting + 1;
    z1[j] = TwoStereo{history1[j][0], history1[j][1], history1[j + kVectors][0], history1[j + kVectors][1]};
    z2[j] = TwoStereo{history2[j][0], history2[j][1], history2[j + kVectors][0], history2[j + kVectors][1]};
    out[j] = TwoStereo{handed[j][0], handed[j][1], handed[j + kVectors][0], handed[j + kVectors][1]};
  }
  constexpr int kLastSlot = 2 * kVectors - 1;
  for (int t = from; t < to; ++t) {
    // Band 0 takes the frame, band half the last output of the band before it.
    const TwoStereo last = out[kVectors - 1];
    const TwoStereo first = {frames[2 * t], frames[2 * t + 1], last[0], last[1]};
#pragma GCC unroll 8
    for (int j = kVectors - 1; j >= 0; --j) {
      const TwoStereo in = j > 0 ? out[j - 1] : first;
      const Section& s = sections[j];
      const TwoStereo result = s.b0 * in + z1[j];
      z1[j] = s.b1 * in - s.a1 * result + z2[j];
      z2[j] = s.b2 * in - s.a2 * result;
      out[j] = __builtin_convertvector(__builtin_convertvector(result, TwoStereoFloat), TwoStereo);
    }
    const int done = t - kLastSlot;
    frames[2 * done] = static_cast<float>(out[kVectors - 1][2]);
    frames[2 * done + 1] = static_cast<float>(out[kVectors - 1][3]);
  }
#pragma GCC unroll 8
  for (int j = 0; j < kVectors; ++j) {
    state.z1[j] = StereoFrame{z1[j][0], z1[j][1]};
    state.z1[j + kVectors] = StereoFrame{z1[j][2], z1[j][3]};
    state.z2[j] = StereoFrame{z2[j][0], z2[j][1]};
    state.z2[j + kVectors] = StereoFrame{z2[j][2], z2[j][3]};
    state.waiting[j + 1] = StereoFrame{out[j][0], out[j][1]};
    state.waiting[j + kVectors + 1] = StereoFrame{out[j][2], out[j][3]};
  }
}

// The steps above for the cascade's number of bands; false when it has none for it.
bool steadySteps(CascadeState& state, float* frames, int from, int to) {
  switch (state.bandSlots / 2) {
    case 1:
      steadyStepsTwoBandsAVector<1>(state, frames, from, to);
      return true;
    case 2:
      steadyStepsTwoBandsAVector<2>(state, frames, from, to);
      return true;
    case 3:
      steadyStepsTwoBandsAVector<3>(state, frames, from, to);
      return true;
    case 4:
      steadyStepsTwoBandsAVector<4>(state, frames, from, to);
      return true;
    case 5:
      steadyStepsTwoBandsAVector<5>(state, frames, from, to);
      return true;
    case 6:
      steadyStepsTwoBandsAVector<6>(state, frames, from, to);
      return true;
    case 7:
      steadyStepsTwoBandsAVector<7>(state, frames, from, to);
      return true;
    case 8:
      steadyStepsTwoBandsAVector<8>(state, frames, from, to);
      return true;
    default:
      return false;
  }
}

bool hasAvx() {
  static const bool available = __builtin_cpu_supports("avx");
  return available;
}
}  // namespace

void ParametricEqCascade::process(std::span<ParametricEqBand* const> bands, float* frames, int frameCount,
                                  int channels, int sampleRate) {
  if (frames == nullptr || frameCount <= 0 || channels <= 0) return;
  if (channels != 2) {
    for (ParametricEqBand* band : bands) band->process(frames, frameCount, channels, sampleRate);
    return;
  }
  while (!bands.empty()) {
    const std::span<ParametricEqBand* const> piece = bands.first(std::min<size_t>(bands.size(), kMaxBands));
    bands = bands.subspan(piece.size());
    ParametricEqBand* active[kMaxBands];
    int count = 0;
    for (ParametricEqBand* band : piece) {
      // A band at 0 dB is the identity; process() lets it start from rest when raised again.
      if (band->parameters_.gain == 0.0f)
        band->process(frames, frameCount, channels, sampleRate);
      else
        active[count++] = band;
    }
    if (count > 0) processStereo(active, count, frames, frameCount);
  }
}

void ParametricEqCascade::processStereo(ParametricEqBand* const* bands, int count, float* frames,
                                        int frameCount) {
  DenormalGuard denormals;
  CascadeState state;
  const bool wide = hasAvx();
  state.bandSlots = wide ? (count + 1) / 2 * 2 : count;
  for (int k = 0; k < count; ++k) {
    const ParametricEqBand& band = *bands[k];
    state.coefficients[k] = {band.b0_, band.b1_, band.b2_, band.a1_, band.a2_};
    state.z1[k] = StereoFrame{band.history_[0].z1, band.history_[1].z1};
    state.z2[k] = StereoFrame{band.history_[0].z2, band.history_[1].z2};
  }
  const int lastSlot = state.bandSlots - 1;
  const int steps = frameCount + lastSlot;
  // The first and last steps, where some bands have no frame, go band by band.
  const int steadyFrom = wide ? std::min(lastSlot, steps) : steps;
  const int steadyTo = wide ? std::max(steadyFrom, frameCount) : steps;
  const auto stepAndWrite = [&](int t) {
    stepBandByBand(state, frames, frameCount, t);
    if (t < lastSlot) return;
    const int done = t - lastSlot;
    frames[2 * done] = static_cast<float>(state.waiting[state.bandSlots][0]);
    frames[2 * done + 1] = static_cast<float>(state.waiting[state.bandSlots][1]);
  };
  for (int t = 0; t < steadyFrom; ++t) stepAndWrite(t);
  int t = steadyFrom;
  if (steadyTo > steadyFrom && steadySteps(state, frames, steadyFrom, steadyTo)) t = steadyTo;
  for (; t < steps; ++t) stepAndWrite(t);
  for (int k = 0; k < count; ++k) {
    ParametricEqBand& band = *bands[k];
    band.history_[0] = {state.z1[k][0], state.z2[k][0]};
    band.history_[1] = {state.z1[k][1], state.z2[k][1]};
  }
}
