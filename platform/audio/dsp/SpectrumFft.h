#pragma once

#include <array>
#include <complex>
#include <vector>

// The 4096-point spectrum the visualisations and the spectrum panel draw: a Hann-windowed FFT of
// the last 4096 frames a channel played, giving 2048 magnitudes from DC up to just below Nyquist.
// Magnitudes are scaled so that a full-scale sine centred on a bin reads 1.0.
//
// One instance per caller: it keeps its work buffers so that a frame of analysis never allocates.
class SpectrumFft {
 public:
  static constexpr int kSize = 4096;
  static constexpr int kBinCount = kSize / 2;

  SpectrumFft();

  // mono: kSize samples; magnitudes: kBinCount values.
  void magnitudes(const float* mono, float* magnitudes);
  // kSize interleaved frames of the given channel count, mixed down to mono first.
  void magnitudes(const float* frames, int channels, float* magnitudes);

 private:
  void transform();

  std::vector<float> window_;
  std::vector<std::complex<double>> twiddles_;
  std::vector<int> bitReversed_;
  std::vector<std::complex<double>> work_;
  std::vector<float> mono_;
};
