#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/EffectChain.h"
#include "platform/audio/dsp/ParametricEqBand.h"
#include "platform/audio/dsp/ParametricEqCascade.h"
#include "tests/platform/audio/DspSignals.h"

namespace {

constexpr std::array<float, 10> kCenters = {80, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};
// The "Rock" preset, and one with bands left at 0 dB between raised ones.
constexpr std::array<float, 10> kRock = {4, 3, -3, -4, -1, 2, 4, 5, 5, 5};
constexpr std::array<float, 10> kGaps = {0, 6, 0, 0, -9, 0, 3, 0, 0, 12};
constexpr std::array<float, 10> kThree = {0, 0, 0, 5, 0, -7, 0, 0, 2, 0};

std::vector<std::unique_ptr<ParametricEqBand>> makeBands(const std::array<float, 10>& gains, int channels,
                                                         int rate) {
  std::vector<std::unique_ptr<ParametricEqBand>> bands;
  for (size_t i = 0; i < gains.size(); ++i) {
    bands.push_back(std::make_unique<ParametricEqBand>());
    bands.back()->prepare(channels, rate);
    EXPECT_TRUE(bands.back()->setParameters({kCenters[i], 18.0f, gains[i]}));
  }
  return bands;
}

struct CascadeCase {
  const char* name;
  const std::array<float, 10>* gains;
  int channels;
  int rate;
};

// The cascade gives, sample for sample, what the bands give one after the other, and leaves
// each band's history as that would: the blocks after the first start from it.
TEST(DspParametricEqCascade, SameSoundAsTheBandsOneAfterTheOther) {
  const CascadeCase cases[] = {
      {"Rock, stereo", &kRock, 2, 44100},
      {"bands at 0 dB between, stereo", &kGaps, 2, 48000},
      {"an odd number of bands raised, stereo", &kThree, 2, 44100},
      {"Rock, mono", &kRock, 1, 44100},
      {"Rock, 5.1", &kRock, 6, 48000},
  };
  for (const CascadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto alone = makeBands(*c.gains, c.channels, c.rate);
    auto cascaded = makeBands(*c.gains, c.channels, c.rate);
    std::vector<ParametricEqBand*> run;
    for (auto& band : cascaded) run.push_back(band.get());
    // Blocks of uneven length, loud noise with a low tone under it, then silence (the tails).
    std::vector<float> signal = DspSignals::noise(9000, c.channels, 0.9);
    const std::vector<float> tone = DspSignals::sine(60, 9000, c.rate, c.channels, 0.3);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] += tone[i];
    signal.resize(signal.size() + 3000 * c.channels, 0.0f);
    std::vector<float> expected = signal;
    std::vector<float> actual = signal;
    const int frames = static_cast<int>(signal.size()) / c.channels;
    for (int from = 0, block = 1; from < frames; from += block, block = block * 3 + 7) {
      const int count = std::min(block, frames - from);
      for (auto& band : alone) band->process(&expected[from * c.channels], count, c.channels, c.rate);
      ParametricEqCascade::process(run, &actual[from * c.channels], count, c.channels, c.rate);
    }
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) ASSERT_EQ(actual[i], expected[i]) << "sample " << i;
  }
}

// A chain runs its adjacent bands as one cascade, and other effects between them in their place.
TEST(DspParametricEqCascade, ChainKeepsOtherEffectsInTheirPlace) {
  // Halves the sound: placed between bands, it must act after the bands above it only.
  struct Halve : ChannelEffect {
    void process(float* frames, int frameCount, int channels, int) override {
      for (int i = 0; i < frameCount * channels; ++i) frames[i] *= 0.5f;
    }
  };
  auto alone = makeBands(kRock, 2, 44100);
  auto chained = makeBands(kRock, 2, 44100);
  EffectChain chain;
  AudioHandle handle = 1;
  for (size_t i = 0; i < chained.size(); ++i) {
    // The chain owns its effects: hand it the band, keep none of it here.
    chain.add(handle++, 100 - static_cast<int>(i), std::shared_ptr<ParametricEqBand>(chained[i].release()));
  }
  chain.add(handle++, 95, std::make_shared<Halve>());  // after the sixth band, at the same priority
  std::vector<float> expected = DspSignals::noise(4000, 2, 0.8);
  std::vector<float> actual = expected;
  Halve halve;
  for (size_t i = 0; i < alone.size(); ++i) {
    if (i == 6) halve.process(expected.data(), 4000, 2, 44100);
    alone[i]->process(expected.data(), 4000, 2, 44100);
  }
  chain.process(actual.data(), 4000, 2, 44100);
  for (size_t i = 0; i < actual.size(); ++i) ASSERT_EQ(actual[i], expected[i]) << "sample " << i;
}

}  // namespace
