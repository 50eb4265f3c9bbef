/*
 * Checks an equalizer band by what it does to sound: a sine goes through it and the RMS level
 * after is compared with the level before. Each test prepares a band for a channel count and rate,
 * then sets its parameters, then processes. The tests cover the shape of the curve, gain changes
 * between blocks, refused parameters and the separation of channels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/dsp/ParametricEqBand.h"
#include "tests/platform/audio/DspSignals.h"

namespace {

// Gain in dB the band applies to a steady sine, measured after the filter has settled.
double measuredGainDb(ParametricEqBand& band, double frequency, int sampleRate, int channels = 2) {
  const int frames = sampleRate;  // one second
  std::vector<float> signal = DspSignals::sine(frequency, frames, sampleRate, channels);
  // Processing overwrites the signal in place, so the level before it needs a copy.
  const std::vector<float> input = signal;
  band.process(signal.data(), frames, channels, sampleRate);
  // Skips the first quarter second, where the filter's start-up transient would distort the RMS.
  const int settled = frames / 4;
  double worst = 0.0;
  for (int c = 0; c < channels; ++c) {
    const double gain = DspSignals::rmsDb(signal, channels, c, settled, frames) -
                        DspSignals::rmsDb(input, channels, c, settled, frames);
    if (c == 0 || std::abs(gain) > std::abs(worst)) worst = gain;
  }
  return worst;
}

struct BandCase {
  const char* name;
  int sampleRate;
  float center;
  float gain;
  double probe;
  double expectedDb;
  double toleranceDb;
  int channels = 2;
};

// The 18 semitones are 1.5 octaves, so the edges lie 0.75 octave from the centre: about 1682 Hz
// and 595 Hz for 1 kHz. At 22050 Hz a 16 kHz centre is above half the rate, and the probe sits at
// the clamped 9922.5 Hz.
TEST(DspParametricEqBand, ShapesTheSpectrumAroundItsCentre) {
  // Bands of 18 semitones, as the engine sets them.
  const BandCase cases[] = {
      {"boost at the centre", 44100, 1000, 10, 1000, 10.0, 0.3},
      {"cut at the centre, mono", 44100, 1000, -10, 1000, -10.0, 0.3, 1},
      {"boost at the centre, 5.1", 48000, 3000, 10, 3000, 10.0, 0.3, 6},
      {"80 Hz stays below the 1 kHz band", 44100, 1000, 10, 80, 0.0, 0.5},
      {"upper band edge at half the gain", 44100, 1000, 10, 1000 * std::pow(2.0, 0.75), 5.0, 0.5},
      {"lower band edge at half the gain", 44100, 1000, 10, 1000 * std::pow(2.0, -0.75), 5.0, 0.5},
      {"16 kHz band works at 44.1 kHz", 44100, 16000, 10, 16000, 10.0, 0.3},
      {"centre above the limit is clamped to 0.45 of the rate", 22050, 16000, 10, 0.45 * 22050, 10.0, 0.3},
      {"a band at 0 dB changes nothing", 48000, 600, 0, 600, 0.0, 0.01},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new band for each case, so no filter history carries over from the previous one.
    ParametricEqBand band;
    band.prepare(c.channels, c.sampleRate);
    ASSERT_TRUE(band.setParameters({c.center, 18.0f, c.gain}));
    EXPECT_NEAR(measuredGainDb(band, c.probe, c.sampleRate, c.channels), c.expectedDb, c.toleranceDb);
  }
}

TEST(DspParametricEqBand, GainChangeReachesTheRunningFilter) {
  ParametricEqBand band;
  band.prepare(2, 44100);
  ASSERT_TRUE(band.setParameters({1000, 18, 0}));
  EXPECT_NEAR(measuredGainDb(band, 1000, 44100), 0.0, 0.05);
  // The engine reads the record, changes the gain and writes it back.
  ParametricEqParameters parameters = band.parameters();
  parameters.gain = 6.0f;
  ASSERT_TRUE(band.setParameters(parameters));
  // The same band keeps running with its history from the first measurement.
  EXPECT_NEAR(measuredGainDb(band, 1000, 44100), 6.0, 0.3);
}

TEST(DspParametricEqBand, RefusesRecordsOutsideItsRangeAndKeepsTheOldOne) {
  const ParametricEqParameters good{3000, 18, -4};
  const ParametricEqParameters refused[] = {
      {std::nanf(""), 18, 0}, {0, 18, 0},     {1000, 0.5f, 0},
      {1000, 40, 0},          {1000, 18, 16}, {1000, 18, -INFINITY},
  };
  ParametricEqBand band;
  band.prepare(2, 44100);
  ASSERT_TRUE(band.setParameters(good));
  for (const ParametricEqParameters& bad : refused) {
    EXPECT_FALSE(band.setParameters(bad));
    EXPECT_EQ(band.parameters().center, good.center);
    EXPECT_EQ(band.parameters().bandwidth, good.bandwidth);
    EXPECT_EQ(band.parameters().gain, good.gain);
  }
  // The getter shows only the stored record; this measurement shows that the filter still runs
  // with the old settings too.
  EXPECT_NEAR(measuredGainDb(band, 3000, 44100), -4.0, 0.3);
}

TEST(DspParametricEqBand, FiltersEachChannelOnItsOwn) {
  // A tone on the left only must not leak into the silent right channel through shared state.
  constexpr int kFrames = 4410;
  std::vector<float> frames = DspSignals::sine(1000, kFrames);
  // Samples are interleaved, left at 2 * i and right at 2 * i + 1.
  for (int i = 0; i < kFrames; ++i) frames[2 * i + 1] = 0.0f;
  ParametricEqBand band;
  band.prepare(2, 44100);
  ASSERT_TRUE(band.setParameters({1000, 18, 10}));
  band.process(frames.data(), kFrames, 2, 44100);
  // Exact zero, with no tolerance: a filter with empty history and silent input has nothing to
  // output, so the smallest leak shows.
  for (int i = 0; i < kFrames; ++i) ASSERT_EQ(frames[2 * i + 1], 0.0f) << "frame " << i;
}

}  // namespace
