/*
 * Runs the gain over two stereo frames for a table of song peaks and checks the samples that come
 * out, from plain scaling to saturation and peaks that leave the sound unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/dsp/NormalizerGain.h"

namespace {

constexpr float kTarget = 0.85f * 32768.0f;  // 27852.8, the default target level

TEST(DspNormalizerGain, ScalesThePeakToTheTargetAndSaturates) {
  struct GainCase {
    const char* name;
    // On the 16-bit scale, while samples run from -1 to 1: 27852.8 / 13926 is 2, so 0.25 becomes
    // 0.5; peak 1000 gives 27.9, which would take 0.5 to 13.9.
    int peak;
    float in;
    float expected;
  };
  const GainCase cases[] = {
      {"a quiet song's peak reaches the target", 8192, 0.25f, 0.85f},
      {"peak 13926 doubles the level", 13926, 0.25f, 0.5f},
      {"negative samples scale alike", 13926, -0.25f, -0.5f},
      {"a loud song is turned down", 32767, 1.0f, 0.85f},
      {"past full scale it saturates instead of wrapping", 1000, 0.5f, 1.0f},
      {"negative side saturates too", 1000, -0.5f, -1.0f},
      {"a silent song plays unchanged", 0, 0.25f, 0.25f},
      {"an unmeasured song plays unchanged", -1, 0.25f, 0.25f},
  };
  for (const GainCase& c : cases) {
    SCOPED_TRACE(c.name);
    NormalizerGain gain(kTarget, c.peak);
    std::vector<float> frames = {c.in, c.in, 0.0f, 0.0f};
    gain.process(frames.data(), 2, 2, 44100);
    EXPECT_NEAR(frames[0], c.expected, 1e-4);
    EXPECT_NEAR(frames[1], c.expected, 1e-4);
    EXPECT_EQ(frames[2], 0.0f);
  }
}

}  // namespace
