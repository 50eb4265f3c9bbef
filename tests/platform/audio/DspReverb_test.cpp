#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp/Reverb.h"
#include "tests/platform/audio/DspSignals.h"

namespace {

using DspSignals::kChannels;
using DspSignals::kRate;

ReverbParameters withMix(float mix, float time = 1000.0f, float ratio = 0.001f, float inGain = 0.0f) {
  return ReverbParameters{inGain, mix, time, ratio};
}

// A stereo buffer of `frames` frames holding a single full-scale click at the start.
std::vector<float> impulse(int frames) {
  std::vector<float> samples(static_cast<size_t>(frames) * kChannels, 0.0f);
  samples[0] = samples[1] = 1.0f;
  return samples;
}

std::vector<float> reverberate(const ReverbParameters& parameters, std::vector<float> samples) {
  Reverb reverb;
  reverb.prepare(kChannels, kRate);
  EXPECT_TRUE(reverb.setParameters(parameters));
  // In blocks, as the mixer calls it.
  const int frames = static_cast<int>(samples.size()) / kChannels;
  for (int at = 0; at < frames; at += 441) {
    reverb.process(samples.data() + static_cast<size_t>(at) * kChannels, std::min(441, frames - at),
                   kChannels, kRate);
  }
  return samples;
}

int ms(double milliseconds) { return static_cast<int>(milliseconds * kRate / 1000.0); }

TEST(DspReverb, MixAtMinus96DecibelsLeavesTheSoundAlone) {
  const std::vector<float> dry = DspSignals::sine(1000, kRate, kRate, kChannels, 1.0);
  const std::vector<float> out = reverberate(withMix(-96.0f), dry);
  double largestChange = 0.0;
  for (size_t i = 0; i < dry.size(); ++i)
    largestChange = std::max<double>(largestChange, std::abs(out[i] - dry[i]));
  EXPECT_LT(20.0 * std::log10(largestChange + 1e-30), -90.0);
}

TEST(DspReverb, TailFallsSixtyDecibelsOverTheReverbTime) {
  // With the highs decaying as long as the lows, every part of the tail falls at 60 dB per reverb
  // time; half a reverb time apart the level must differ by 30 dB.
  const float times[] = {500.0f, 2000.0f};
  for (float time : times) {
    SCOPED_TRACE(time);
    const int window = ms(50);
    const int early = ms(0.3 * time);
    const int late = early + ms(0.5 * time);
    const std::vector<float> out = reverberate(withMix(0.0f, time, 0.999f), impulse(late + window));
    for (int c = 0; c < kChannels; ++c) {
      const double earlyDb = DspSignals::rmsDb(out, kChannels, c, early, early + window);
      const double lateDb = DspSignals::rmsDb(out, kChannels, c, late, late + window);
      EXPECT_GT(earlyDb, -80.0) << "no tail in channel " << c;
      EXPECT_NEAR(earlyDb - lateDb, 30.0, 2.0) << "channel " << c;
    }
  }
}

TEST(DspReverb, LevelsFollowInputGainAndMix) {
  // out = dry + 10^(mix/20) * wet, and the input gain scales what enters the reverb: after the
  // click the output is wet only, so each dB shows one to one.
  struct LevelCase {
    float inGain;
    float mix;
    double expectedDb;
  };
  const LevelCase cases[] = {
      {0.0f, 0.0f, 0.0}, {-6.0f, 0.0f, -6.0}, {0.0f, -13.86f, -13.86}, {-20.0f, -10.0f, -30.0}};
  const int from = ms(100), to = ms(400);
  const double referenceDb =
      DspSignals::rmsDb(reverberate(withMix(0.0f), impulse(to)), kChannels, 0, from, to);
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.expectedDb);
    const std::vector<float> out = reverberate(withMix(c.mix, 1000.0f, 0.001f, c.inGain), impulse(to));
    EXPECT_NEAR(DspSignals::rmsDb(out, kChannels, 0, from, to) - referenceDb, c.expectedDb, 0.01);
  }
}

TEST(DspReverb, WetLevelMatchesTheDryLevelWhateverTheTime) {
  // At 0 dB mix the tail of steady noise is about as loud as the noise itself, for a short room
  // and a long hall alike.
  const float times[] = {200.0f, 1000.0f, 3000.0f};
  const std::vector<float> dry = DspSignals::noise(ms(1500));
  for (float time : times) {
    SCOPED_TRACE(time);
    std::vector<float> wet = reverberate(withMix(0.0f, time, 0.999f), dry);
    for (size_t i = 0; i < wet.size(); ++i) wet[i] -= dry[i];
    const int from = ms(1000), to = ms(1500);
    EXPECT_NEAR(
        DspSignals::rmsDb(wet, kChannels, 0, from, to) - DspSignals::rmsDb(dry, kChannels, 0, from, to), 0.0,
        3.0);
  }
}

TEST(DspReverb, HighFrequencyRatioDarkensTheTail) {
  // A 5 kHz burst: with a short high-frequency decay its tail must die much sooner.
  const int burst = ms(100);
  std::vector<float> input = DspSignals::sine(5000, burst + ms(500));
  std::fill(input.begin() + static_cast<size_t>(burst) * kChannels, input.end(), 0.0f);
  const int from = burst + ms(300), to = burst + ms(400);
  const double brightDb =
      DspSignals::rmsDb(reverberate(withMix(0.0f, 1000, 0.999f), input), kChannels, 0, from, to);
  const double darkDb =
      DspSignals::rmsDb(reverberate(withMix(0.0f, 1000, 0.1f), input), kChannels, 0, from, to);
  EXPECT_LT(darkDb, brightDb - 10.0);
}

TEST(DspReverb, RefusesRecordsOutsideItsRangeAndKeepsTheOldOne) {
  const ReverbParameters good = withMix(-13.86f, 1500.0f, 0.5f, -3.0f);
  const ReverbParameters refused[] = {
      withMix(1.0f),  // positive mix: what 20 - value < 0 would give
      withMix(-97.0f),
      withMix(std::nanf("")),
      withMix(0.0f, 0.0f),
      withMix(0.0f, 3001.0f),
      withMix(0.0f, 1000.0f, 1.0f),
      withMix(0.0f, 1000.0f, 0.0f),
      withMix(0.0f, 1000.0f, 0.5f, 0.5f),
  };
  Reverb reverb;
  reverb.prepare(kChannels, kRate);
  ASSERT_TRUE(reverb.setParameters(good));
  for (const ReverbParameters& bad : refused) {
    EXPECT_FALSE(reverb.setParameters(bad));
    const ReverbParameters kept = reverb.parameters();
    EXPECT_EQ(kept.inGain, good.inGain);
    EXPECT_EQ(kept.reverbMix, good.reverbMix);
    EXPECT_EQ(kept.reverbTime, good.reverbTime);
    EXPECT_EQ(kept.highFreqRtRatio, good.highFreqRtRatio);
  }
}

TEST(DspReverb, ComingBackFromTheBottomOfTheMixRangeStartsWithoutATail) {
  Reverb reverb;
  reverb.prepare(kChannels, kRate);
  ASSERT_TRUE(reverb.setParameters(withMix(0.0f)));
  std::vector<float> music = DspSignals::noise(ms(200));
  reverb.process(music.data(), ms(200), kChannels, kRate);
  ASSERT_TRUE(reverb.setParameters(withMix(-96.0f)));
  music = DspSignals::noise(ms(200));
  reverb.process(music.data(), ms(200), kChannels, kRate);
  ASSERT_TRUE(reverb.setParameters(withMix(0.0f)));
  std::vector<float> silence(static_cast<size_t>(ms(200)) * kChannels, 0.0f);
  reverb.process(silence.data(), ms(200), kChannels, kRate);
  EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](float s) { return s == 0.0f; }));
}

TEST(DspReverb, ResetSilencesTheTail) {
  Reverb reverb;
  reverb.prepare(kChannels, kRate);
  ASSERT_TRUE(reverb.setParameters(withMix(0.0f)));
  std::vector<float> click = impulse(ms(10));
  reverb.process(click.data(), ms(10), kChannels, kRate);
  reverb.reset();
  std::vector<float> silence(static_cast<size_t>(ms(200)) * kChannels, 0.0f);
  reverb.process(silence.data(), ms(200), kChannels, kRate);
  EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](float s) { return s == 0.0f; }));
}

}  // namespace
