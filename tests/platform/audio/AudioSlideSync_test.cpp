// Volume slides, their end syncs, callbacks that free their own channel, and the channel lock.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/audio/AudioLibrary.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"

namespace {

// Plays a generated tone through a push stream and checks volume slides, their syncs and the
// channel lock, by the attribute values and by the rendered samples. Time moves only as far as
// render advances it, so positions and levels can be worked out exactly. Callbacks arrive on the
// library's sync thread, so tests call waitForSyncs before they look at what a callback did.
class AudioSlideSync : public NoSoundDeviceTest {
 protected:
  // A push channel playing a steady tone of `seconds`.
  AudioHandle playTone(double seconds) {
    AudioFixtures::Tone tone;
    tone.seconds = seconds;
    tone.frequency = 1000.0;
    const std::vector<int16_t> samples = AudioFixtures::sineInt16(tone);
    const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
    AudioLibrary::putData(push, samples.data(), static_cast<int64_t>(samples.size()) * 2);
    AudioLibrary::play(push);
    return push;
  }
};

}  // namespace

TEST_F(AudioSlideSync, LinearSlideReachesHalfWayAndSyncsOnceAtItsEnd) {
  const AudioHandle channel = playTone(2.0);
  // Starts from silence, so that the slide to 1.0 should stand at 0.5 after half its time.
  ASSERT_TRUE(AudioLibrary::setAttribute(channel, AudioAttribute::Volume, 0.0f));
  std::atomic<int> fired{0};
  std::atomic<uint32_t> firedData{0};
  std::thread::id firedOn;
  double firedAtMs = -1.0;
  ASSERT_NE(AudioLibrary::setSync(channel, AudioSyncType::SlideEnd, 0,
                                  [&](AudioHandle, AudioHandle, uint32_t data) {
                                    // Stored before the atomic increment, so whoever sees the new
                                    // count also sees this id.
                                    firedOn = std::this_thread::get_id();
                                    ++fired;
                                    firedData = data;
                                  }),
            0u);
  ASSERT_TRUE(AudioLibrary::slideAttribute(channel, AudioAttribute::Volume, 1.0f, 1000));
  const double startMs = output_->elapsedMs();
  float volume = 0.0f;
  // 150 steps of 10 ms: the slide ends at step 100, and the 50 after it would reveal a second
  // sync.
  for (int step = 1; step <= 150; ++step) {
    render(10.0);
    AudioLibrary::waitForSyncs();
    if (step == 50) {
      ASSERT_TRUE(AudioLibrary::getAttribute(channel, AudioAttribute::Volume, &volume));
      EXPECT_NEAR(volume, 0.5f, 0.01f);
      EXPECT_TRUE(AudioLibrary::isSliding(channel, AudioAttribute::Volume));
    }
    // Keeps the first sighting only. It is noticed at the end of a 10 ms step, hence the 10 ms
    // tolerance below.
    if (fired > 0 && firedAtMs < 0) firedAtMs = output_->elapsedMs() - startMs;
  }
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firedData, static_cast<uint32_t>(AudioAttribute::Volume));
  EXPECT_NEAR(firedAtMs, 1000.0, 10.0);
  // On the library's sync thread, not the thread that mixed (here the one advancing the clock).
  EXPECT_NE(firedOn, std::this_thread::get_id());
  ASSERT_TRUE(AudioLibrary::getAttribute(channel, AudioAttribute::Volume, &volume));
  // An exact comparison: the slide must land on its target, without a rounding remainder.
  EXPECT_EQ(volume, 1.0f);
  EXPECT_FALSE(AudioLibrary::isSliding(channel, AudioAttribute::Volume));
}

TEST_F(AudioSlideSync, SlideShapesTheOutputLinearly) {
  const AudioHandle channel = playTone(1.0);
  AudioLibrary::slideAttribute(channel, AudioAttribute::Volume, 0.0f, 500);
  const std::vector<float> out = render(600.0);
  // Level in 50 ms windows follows 1 - t/500 ms; after the slide the channel is silent.
  const struct {
    int fromMs;
    double expectedGain;
  } windows[] = {{100, 0.75}, {225, 0.5}, {350, 0.25}};
  const double full = 20.0 * std::log10(0.5 / std::sqrt(2.0));
  for (const auto& w : windows) {
    // 44.1 frames a millisecond in whole numbers: 100 ms gives 4410, and 225 ms gives 9922,
    // rounded down.
    const int from = w.fromMs * 441 / 10;
    EXPECT_NEAR(DspSignals::rmsDb(out, 2, 0, from, from + 2205) - full, 20.0 * std::log10(w.expectedGain),
                0.1)
        << w.fromMs;
  }
  // The slide ends at frame 22050; the window starts 50 frames later and runs to the end of the
  // 600 ms.
  EXPECT_LT(DspSignals::rmsDb(out, 2, 0, 22100, 26460), -100.0);
}

TEST_F(AudioSlideSync, ZeroTimeSlideSetsAtOnceWithoutSync) {
  const AudioHandle channel = playTone(1.0);
  int fired = 0;
  AudioLibrary::setSync(channel, AudioSyncType::SlideEnd, 0,
                        [&](AudioHandle, AudioHandle, uint32_t) { ++fired; });
  ASSERT_TRUE(AudioLibrary::slideAttribute(channel, AudioAttribute::Volume, 0.25f, 0));
  float volume = 0.0f;
  AudioLibrary::getAttribute(channel, AudioAttribute::Volume, &volume);
  // Read before any render, so the call itself must have set the volume.
  EXPECT_EQ(volume, 0.25f);
  render(100.0);
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(fired, 0);
}

TEST_F(AudioSlideSync, SyncThatFreesItsChannelDoesNotDeadlock) {
  const AudioHandle channel = playTone(2.0);
  std::atomic<bool> freedInCallback{false};
  std::atomic<int> freeSyncs{0};
  AudioLibrary::setSync(channel, AudioSyncType::Free, 0,
                        [&](AudioHandle, AudioHandle, uint32_t) { ++freeSyncs; });
  AudioLibrary::setSync(channel, AudioSyncType::SlideEnd, 0, [&](AudioHandle, AudioHandle handle, uint32_t) {
    // Runs on the sync thread, inside the delivery of this channel's own sync; a free that waited
    // for that delivery would never return.
    freedInCallback = AudioLibrary::freeChannel(handle);
  });
  AudioLibrary::slideAttribute(channel, AudioAttribute::Volume, 0.0f, 200);
  render(300.0);
  AudioLibrary::waitForSyncs();
  EXPECT_TRUE(freedInCallback);
  EXPECT_EQ(freeSyncs, 1);
  // A freed handle has no position and gives -1.
  EXPECT_EQ(AudioLibrary::position(channel), -1);
  // The mixer keeps running without it.
  const std::vector<float> out = render(100.0);
  EXPECT_EQ(out.size(), 4410u * 2);
}

TEST_F(AudioSlideSync, LockedChannelIsLeftAloneByTheMixer) {
  const AudioHandle channel = playTone(1.0);
  render(100.0);
  ASSERT_TRUE(AudioLibrary::lockChannel(channel, true));
  ASSERT_TRUE(AudioLibrary::lockChannel(channel, true));  // re-entrant
  // The mixer runs on another thread, as the sound server's would.
  std::thread mixer([this] { render(50.0); });
  // The lock is still held here, so a mixer that waited for it would hang the test; it has to pass
  // the channel by.
  mixer.join();
  // Still the 100 ms from before the lock: 4410 frames of 4 bytes, 17640 in all.
  EXPECT_EQ(AudioLibrary::position(channel), 4410 * 4);
  ASSERT_TRUE(AudioLibrary::lockChannel(channel, false));
  ASSERT_TRUE(AudioLibrary::lockChannel(channel, false));
  // Two locks take two unlocks; a third has nothing to release and fails.
  EXPECT_FALSE(AudioLibrary::lockChannel(channel, false));
  render(50.0);
  // Playing resumes where it stopped: 50 ms more makes 6615 frames, and the time spent locked is
  // not caught up.
  EXPECT_EQ(AudioLibrary::position(channel), (4410 + 2205) * 4);
}
