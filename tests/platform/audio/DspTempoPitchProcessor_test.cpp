#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/dsp/TempoPitchProcessor.h"
#include "tests/platform/audio/DspSignals.h"

namespace {

using DspSignals::kChannels;
using DspSignals::kRate;
constexpr int kBlock = 1024;

// Feeds `input` through in blocks, as a pulled decode channel would, and collects the output.
std::vector<float> shift(TempoPitchProcessor& processor, const std::vector<float>& input) {
  std::vector<float> output;
  std::vector<float> block(static_cast<size_t>(kBlock) * kChannels);
  const int frames = static_cast<int>(input.size()) / kChannels;
  auto drain = [&] {
    int got;
    while ((got = processor.receive(block.data(), kBlock)) > 0) {
      output.insert(output.end(), block.begin(), block.begin() + static_cast<long>(got) * kChannels);
    }
  };
  for (int at = 0; at < frames; at += kBlock) {
    processor.put(input.data() + static_cast<size_t>(at) * kChannels, std::min(kBlock, frames - at));
    drain();
  }
  processor.flush();
  drain();
  return output;
}

TEST(DspTempoPitchProcessor, ShiftsTheToneBySemitones) {
  struct PitchCase {
    float semitones;
    double expectedHz;
  };
  const PitchCase cases[] = {{2.0f, 493.88}, {-12.0f, 220.0}, {0.0f, 440.0}, {0.5f, 452.89}};
  const std::vector<float> tone = DspSignals::sine(440, 2 * kRate);
  for (const PitchCase& c : cases) {
    SCOPED_TRACE(c.semitones);
    TempoPitchProcessor processor(kRate, kChannels);
    ASSERT_TRUE(processor.setPitchSemitones(c.semitones));
    const std::vector<float> out = shift(processor, tone);
    const int frames = static_cast<int>(out.size()) / kChannels;
    // The speed stays: as many frames come out as went in (give or take the stretcher's edges).
    EXPECT_NEAR(frames, 2 * kRate, kRate / 20);
    for (int channel = 0; channel < kChannels; ++channel) {
      EXPECT_NEAR(
          DspSignals::zeroCrossingFrequency(out, kChannels, channel, frames / 4, frames * 3 / 4, kRate),
          c.expectedHz, 1.0);
    }
  }
}

TEST(DspTempoPitchProcessor, AccountsForEverySourceFrame) {
  // What went in = what came out + what is still inside, to within 10 ms (the stretcher counts the
  // overlap it keeps as unprocessed); the channel position rests on it. Only half of each block is
  // taken out, so the frames inside grow far beyond that margin.
  TempoPitchProcessor processor(kRate, kChannels);
  ASSERT_TRUE(processor.setPitchSemitones(3.0f));
  const std::vector<float> tone = DspSignals::sine(440, kRate / 2);
  std::vector<float> block(static_cast<size_t>(kBlock) * kChannels);
  long put = 0, received = 0;
  for (int at = 0; at + kBlock <= kRate / 2; at += kBlock) {
    processor.put(tone.data() + static_cast<size_t>(at) * kChannels, kBlock);
    put += kBlock;
    received += processor.receive(block.data(), kBlock / 2);
    EXPECT_NEAR(received + processor.pendingSourceFrames(), put, kRate / 100) << "after " << put << " frames";
  }
}

TEST(DspTempoPitchProcessor, RefusesShiftsOutOfRange) {
  TempoPitchProcessor processor(kRate, kChannels);
  ASSERT_TRUE(processor.setPitchSemitones(-4.0f));
  for (float bad : {61.0f, -61.0f, std::nanf(""), INFINITY}) {
    EXPECT_FALSE(processor.setPitchSemitones(bad));
    EXPECT_EQ(processor.pitchSemitones(), -4.0f);
  }
}

}  // namespace
