#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "platform/audio/dsp/SpectrumFft.h"
#include "tests/platform/audio/DspSignals.h"

namespace {

constexpr int kN = SpectrumFft::kSize;

std::vector<float> spectrumOf(const std::vector<float>& frames, int channels) {
  SpectrumFft fft;
  std::vector<float> magnitudes(SpectrumFft::kBinCount);
  fft.magnitudes(frames.data(), channels, magnitudes.data());
  return magnitudes;
}

int loudestBin(const std::vector<float>& magnitudes) {
  return static_cast<int>(std::max_element(magnitudes.begin(), magnitudes.end()) - magnitudes.begin());
}

TEST(DspSpectrumFft, OneKilohertzSinePeaksAtBin93) {
  const std::vector<float> magnitudes = spectrumOf(DspSignals::sine(1000, kN, 44100, 2, 1.0), 2);
  EXPECT_EQ(loudestBin(magnitudes), 93);
  // 1 kHz falls between bins, so the Hann window's scalloping takes up to 1.4 dB off the top.
  EXPECT_GT(magnitudes[93], 0.84f);
  EXPECT_LE(magnitudes[93], 1.0f);
}

TEST(DspSpectrumFft, BinCentredSineReadsItsAmplitudeAndStaysNarrow) {
  const double amplitudes[] = {1.0, 0.5, 0.01};
  for (double amplitude : amplitudes) {
    SCOPED_TRACE(amplitude);
    const int bin = 200;
    const std::vector<float> magnitudes =
        spectrumOf(DspSignals::sine(bin * 44100.0 / kN, kN, 44100, 1, amplitude), 1);
    EXPECT_NEAR(magnitudes[bin], amplitude, amplitude * 1e-3);
    // Hann leaks into the two neighbours only.
    EXPECT_NEAR(magnitudes[bin - 1], amplitude / 2, amplitude * 1e-3);
    for (int k = 0; k < SpectrumFft::kBinCount; ++k) {
      if (std::abs(k - bin) > 1) {
        ASSERT_LT(magnitudes[k], amplitude * 1e-3) << "bin " << k;
      }
    }
  }
}

TEST(DspSpectrumFft, MatchesADirectTransform) {
  // Two tones off the bin grid plus an offset, against the plain windowed DFT sum.
  std::vector<float> mono(kN);
  for (int i = 0; i < kN; ++i) {
    mono[i] = static_cast<float>(0.1 + 0.6 * std::sin(0.0123 * i) + 0.25 * std::cos(1.9 * i + 0.3));
  }
  const std::vector<float> magnitudes = spectrumOf(mono, 1);
  for (int k : {0, 1, 8, 93, 1000, 1240, 2047}) {
    std::complex<double> sum = 0.0;
    for (int i = 0; i < kN; ++i) {
      const double window = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / kN));
      sum += mono[i] * window * std::polar(1.0, -2.0 * std::numbers::pi * k * i / kN);
    }
    EXPECT_NEAR(magnitudes[k], 4.0 / kN * std::abs(sum), 1e-4) << "bin " << k;
  }
}

TEST(DspSpectrumFft, MixesChannelsToMono) {
  // Left tone, right silent: the mono mix carries half of it.
  std::vector<float> frames = DspSignals::sine(200 * 44100.0 / kN, kN, 44100, 2, 1.0);
  for (int i = 0; i < kN; ++i) frames[2 * i + 1] = 0.0f;
  EXPECT_NEAR(spectrumOf(frames, 2)[200], 0.5, 1e-3);
}

}  // namespace
