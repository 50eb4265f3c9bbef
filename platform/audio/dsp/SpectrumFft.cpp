/*
 * The constructor builds the window, twiddle and bit-reversal tables once, so each analysis is
 * only a windowed copy into work_, the butterfly passes of transform() and a magnitude read-out.
 * The multichannel overload averages into mono_ and then takes the mono path. Calls overwrite
 * these buffers, so two on one instance must not overlap.
 */
#include "platform/audio/dsp/SpectrumFft.h"

#include <cmath>
#include <numbers>

namespace {
constexpr int kLog2Size = 12;
static_assert(1 << kLog2Size == SpectrumFft::kSize);
}  // namespace

SpectrumFft::SpectrumFft()
    : window_(kSize), twiddles_(kSize / 2), bitReversed_(kSize), work_(kSize), mono_(kSize) {
  // The Hann window's mean is 0.5 and a real sine splits its energy between the positive and the
  // negative bin, so 4/N brings a bin-centred full-scale sine to exactly 1.0.
  const double scale = 4.0 / kSize;
  for (int i = 0; i < kSize; ++i) {
    window_[i] = static_cast<float>(scale * 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / kSize)));
    int reversed = 0;
    // Mirrors the 12 index bits: i = 1 goes to 2048, i = 3 to 3072.
    for (int bit = 0; bit < kLog2Size; ++bit) reversed |= ((i >> bit) & 1) << (kLog2Size - 1 - bit);
    bitReversed_[i] = reversed;
  }
  for (int k = 0; k < kSize / 2; ++k) twiddles_[k] = std::polar(1.0, -2.0 * std::numbers::pi * k / kSize);
}

void SpectrumFft::magnitudes(const float* mono, float* magnitudes) {
  for (int i = 0; i < kSize; ++i) work_[bitReversed_[i]] = {static_cast<double>(mono[i]) * window_[i], 0.0};
  transform();
  // Real input makes the upper half a mirror image, so only bins 0 to 2047 are read.
  for (int k = 0; k < kBinCount; ++k) magnitudes[k] = static_cast<float>(std::abs(work_[k]));
}

void SpectrumFft::magnitudes(const float* frames, int channels, float* magnitudes) {
  if (channels <= 1) {
    this->magnitudes(frames, magnitudes);
    return;
  }
  const float share = 1.0f / static_cast<float>(channels);
  for (int i = 0; i < kSize; ++i) {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) sum += frames[i * channels + c];
    mono_[i] = sum * share;
  }
  this->magnitudes(mono_.data(), magnitudes);
}

void SpectrumFft::transform() {
  // Iterative radix-2 decimation in time over the bit-reversed input.
  for (int span = 1; span < kSize; span *= 2) {
    // The table holds the full-size twiddles, so shorter passes skip through it: span 1 uses entry
    // 0 alone, span 2048 steps by 1.
    const int stride = kSize / (2 * span);
    for (int start = 0; start < kSize; start += 2 * span) {
      for (int j = 0; j < span; ++j) {
        const std::complex<double> odd = twiddles_[j * stride] * work_[start + j + span];
        const std::complex<double> even = work_[start + j];
        work_[start + j] = even + odd;
        work_[start + j + span] = even - odd;
      }
    }
  }
}
