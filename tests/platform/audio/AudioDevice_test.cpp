// The device list, device opening and the mixer of the "No sound" device: exact output of pushed
// sound, the global stream volume, the master gain and pausing.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/audio/AudioLibrary.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/platform/audio/support/TwoDevicesTest.h"

namespace {

// Checks device handling and mixing against sound whose samples are known. tone() makes the
// samples, pushAndPlay() queues and starts them, and render() moves the device on and returns what
// came out, so time passes only as far as a test asks. Tests on a fixture find a device open,
// while the plain device tests open one themselves if they need it and call shutdown() so that the
// next starts without one. Failures are read from AudioErrors::last() right after the call that
// failed.
std::vector<int16_t> tone(double frequency, double seconds, double amplitude = 0.5) {
  AudioFixtures::Tone spec;
  spec.frequency = frequency;
  spec.seconds = seconds;
  spec.amplitude = amplitude;
  return AudioFixtures::sineInt16(spec);
}

// putData() must return 0, meaning that nothing waits in the overflow queue, so the samples have
// to fit the playback buffer in force; one second does in these tests. EXPECT is used because the
// fatal ASSERT macros need a function that returns void. The caller owns the handle.
AudioHandle pushAndPlay(const std::vector<int16_t>& samples) {
  const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
  EXPECT_NE(push, 0u);
  EXPECT_EQ(AudioLibrary::putData(push, samples.data(), static_cast<int64_t>(samples.size()) * 2), 0);
  EXPECT_TRUE(AudioLibrary::play(push));
  return push;
}

}  // namespace

TEST(AudioDeviceList, EndsWithNoSoundAndStopsAfterIt) {
  // QORVANE_AUDIO=null (set by the test main) leaves "No sound" as the only device, number 1.
  AudioDeviceInfo info;
  ASSERT_TRUE(AudioLibrary::deviceInfo(1, &info));
  EXPECT_EQ(info.name, "No sound");
  EXPECT_TRUE(info.flags & AudioDeviceInfo::kEnabled);
  // Numbers run from 1 without gaps, so a caller can list devices by counting up until the first
  // false. Number 0 is refused as well.
  EXPECT_FALSE(AudioLibrary::deviceInfo(2, &info));
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::Device));
  EXPECT_FALSE(AudioLibrary::deviceInfo(0, &info));
  AudioLibrary::shutdown();
}

TEST(AudioDeviceList, OpeningTwiceOrAnUnknownDeviceFailsWithItsCode) {
  AudioLibrary::setNullDeviceVirtualClock(true);
  ASSERT_TRUE(AudioLibrary::init(1));
  // A second init() of an open device is an error, not a silent success, and has a code of its
  // own, apart from that of a number that does not exist.
  EXPECT_FALSE(AudioLibrary::init(1));
  EXPECT_EQ(AudioErrors::last(), 14);
  EXPECT_FALSE(AudioLibrary::init(7));
  EXPECT_EQ(AudioErrors::last(), 23);
  EXPECT_EQ(AudioLibrary::directSoundVersion() >= 8, true);
  // The upper 16 bits hold the version compared here; the shift drops the lower 16, so they may
  // change freely.
  EXPECT_EQ(AudioLibrary::version() >> 16, 0x0204u);
  AudioLibrary::shutdown();
}

TEST(AudioDeviceList, ChannelsNeedAnOpenDevice) {
  // Creation reports failure as the handle 0, with the reason kept in the error code.
  EXPECT_EQ(AudioLibrary::createPushStream(44100, 2, 0), 0u);
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::Init));
  AudioLibrary::shutdown();
}

using AudioMixer = NoSoundDeviceTest;

TEST_F(AudioMixer, PushedToneComesOutSampleExact) {
  const std::vector<int16_t> samples = tone(1000.0, 1.0);
  ASSERT_EQ(samples.size(), 44100u * 2);
  const AudioHandle push = pushAndPlay(samples);
  const std::vector<float> out = render(1000.0);
  ASSERT_EQ(out.size(), samples.size());
  int mismatches = 0;
  // Exact comparison of floats is sound here: dividing a 16-bit value by 32768, a power of two,
  // loses nothing, for example 16384 gives exactly 0.5. Mismatches are counted so that a broken
  // mixer gives one failure instead of up to 88200.
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != samples[i] / 32768.0f) ++mismatches;
  EXPECT_EQ(mismatches, 0);
  // After the pushed sound the channel stalls in silence, at the position of everything played.
  const std::vector<float> after = render(50.0);
  for (float sample : after) ASSERT_EQ(sample, 0.0f);
  EXPECT_EQ(AudioLibrary::position(push), 44100 * 4);
  EXPECT_EQ(AudioLibrary::isActive(push), ChannelState::Stalled);
}

TEST_F(AudioMixer, GlobalStreamVolumeAndMasterGainScaleTheOutput) {
  struct Case {
    int globalVolume;
    float master;
    double expectedDb;
  };
  // The two volumes multiply. 5000 of 10000 is a factor of 0.5, or 20 * log10(0.5) = -6.02 dB, and
  // together with a master of 0.5 it is 0.25, or -12.04 dB.
  const Case cases[] = {{10000, 1.0f, 0.0}, {5000, 1.0f, -6.02}, {10000, 0.5f, -6.02}, {5000, 0.5f, -12.04}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.globalVolume << " master " << c.master);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::GlobalStreamVolume, c.globalVolume);
    ASSERT_TRUE(AudioLibrary::setVolume(c.master));
    const AudioHandle push = pushAndPlay(tone(1000.0, 0.5));
    const std::vector<float> out = render(500.0);
    const double level = DspSignals::rmsDb(out, 2, 0, 0, 22050);
    // The RMS of a sine is its amplitude over the square root of 2: 0.5 gives 0.354, or about
    // -9.03 dB.
    const double reference = 20.0 * std::log10(0.5 / std::sqrt(2.0));
    EXPECT_NEAR(level - reference, c.expectedDb, 0.05);
    // A channel left over from one case would add to the mix of the next.
    AudioLibrary::freeChannel(push);
  }
}

TEST_F(AudioMixer, PausedDeviceStopsPositionsAndResumes) {
  const AudioHandle push = pushAndPlay(tone(1000.0, 1.0));
  render(100.0);
  EXPECT_EQ(AudioLibrary::position(push), 4410 * 4);
  ASSERT_TRUE(AudioLibrary::pause());
  // The paused device still delivers output for the time that passes, but it is silence and takes
  // nothing from the channel. The position therefore stays at 17640 bytes and playing goes on from
  // there, with no sound skipped.
  const std::vector<float> silent = render(100.0);
  for (float sample : silent) ASSERT_EQ(sample, 0.0f);
  EXPECT_EQ(AudioLibrary::position(push), 4410 * 4);
  ASSERT_TRUE(AudioLibrary::start());
  render(100.0);
  EXPECT_EQ(AudioLibrary::position(push), 8820 * 4);
}

TEST_F(AudioMixer, PushQueueReportsWhatDidNotFitTheBuffer) {
  // 100 ms of playback buffer = 4410 frames; the rest of a put waits in the overflow queue and
  // is played after the buffer, in order.
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::PlaybackBufferMs, 100);
  const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
  // 0.2 s are 8820 frames, exactly two buffers of 4410.
  const std::vector<int16_t> samples = tone(440.0, 0.2);
  EXPECT_EQ(AudioLibrary::putData(push, samples.data(), 4410 * 4), 0);
  EXPECT_EQ(AudioLibrary::bytesAvailable(push), 4410 * 4);
  // The offset counts samples and the length bytes: 4410 * 2 samples skip the first half. With the
  // buffer already full, the whole put of 17640 bytes waits and is reported back, while
  // bytesAvailable() still counts only the buffer.
  EXPECT_EQ(AudioLibrary::putData(push, samples.data() + 4410 * 2, 4410 * 4), 4410 * 4);
  EXPECT_EQ(AudioLibrary::bytesAvailable(push), 4410 * 4);
  ASSERT_TRUE(AudioLibrary::play(push));
  const std::vector<float> out = render(200.0);
  ASSERT_EQ(out.size(), samples.size());
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], samples[i] / 32768.0f) << i;
  EXPECT_EQ(AudioLibrary::putData(push, samples.data(), 3), 0);  // a partial frame is dropped
  // An unknown handle gives -1, so it cannot be mistaken for 0, which means that everything
  // fitted.
  EXPECT_EQ(AudioLibrary::putData(AudioHandle{12345}, samples.data(), 4), -1);
}

TEST_F(AudioMixer, FreeingNothingOrTwiceIsHarmless) {
  const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
  ASSERT_NE(push, 0u);
  EXPECT_TRUE(AudioLibrary::freeChannel(push));
  // Three ways to be invalid: the null handle, one already freed, and one that was never given
  // out.
  const AudioHandle invalid[] = {0, push, 0xFFFFFFFF};
  for (AudioHandle handle : invalid) {
    EXPECT_FALSE(AudioLibrary::freeChannel(handle));
    EXPECT_EQ(AudioErrors::last(), 5);
  }
  EXPECT_EQ(AudioLibrary::position(push), -1);
  // A new channel never gets the old handle back.
  EXPECT_NE(AudioLibrary::createPushStream(44100, 2, 0), push);
}

TEST_F(AudioMixer, MovingNeedsAnOpenDevice) {
  const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
  // Moving to the device the channel is already on succeeds. Device 2 is not open, so that move is
  // refused.
  EXPECT_TRUE(AudioLibrary::moveToDevice(push, 1));
  EXPECT_EQ(AudioLibrary::channelDevice(push), 1);
  EXPECT_FALSE(AudioLibrary::moveToDevice(push, 2));
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::Device));
}

TEST_F(AudioMixer, FreeingTheDeviceFreesItsChannels) {
  const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
  ASSERT_TRUE(AudioLibrary::freeDevice());
  EXPECT_EQ(AudioLibrary::position(push), -1);
  EXPECT_EQ(AudioErrors::last(), 5);
  // init() refuses a device that is still open, so its success shows that freeDevice() really
  // closed it.
  EXPECT_TRUE(AudioLibrary::init(1));
}

TEST(AudioErrorCodes, AreKeptPerThread) {
  AudioErrors::set(AudioError::FileFormat);
  // Starts at -2 so that the 0 can only have come from the new thread. join() finishes before the
  // value is read, and the code set on this thread must survive the other one.
  int otherThread = -2;
  std::thread([&] { otherThread = AudioErrors::last(); }).join();
  EXPECT_EQ(otherThread, 0);
  EXPECT_EQ(AudioErrors::last(), 41);
}

using AudioTwoDevices = TwoDevicesTest;

TEST_F(AudioTwoDevices, NoSoundComesAfterTheOutputsAndChannelsMoveBetweenThem) {
  const int kNoSound = noSoundDevice();
  if (kNoSound == 0) GTEST_SKIP() << "SDL has no dummy output here";
  AudioDeviceInfo info;
  ASSERT_TRUE(AudioLibrary::deviceInfo(1, &info));
  EXPECT_EQ(info.name, "Default");
  ASSERT_TRUE(AudioLibrary::deviceInfo(kNoSound, &info));
  EXPECT_EQ(info.name, "No sound");
  ASSERT_TRUE(AudioLibrary::init(1));
  // pause() comes before the second init(), so it holds device 1 only and the "No sound" device
  // keeps running.
  ASSERT_TRUE(AudioLibrary::pause());  // its clock is real time: hold it still
  ASSERT_TRUE(AudioLibrary::init(kNoSound));
  NullOutputBackend* noSound = AudioLibrary::nullOutput(kNoSound);
  ASSERT_NE(noSound, nullptr);
  noSound->setCapture(true);
  // advance() moves this device alone by 100 ms, or 4410 frames, and takeCapture() hands over what
  // it put out. Earlier sound must have been taken already, or the measured window would cover
  // that instead.
  const auto renderLevel = [&] {
    noSound->advance(100.0);
    return DspSignals::rmsDb(noSound->takeCapture(), 2, 0, 0, 4410);
  };

  const AudioHandle push = pushAndPlay(tone(1000.0, 1.0));
  // The tone of amplitude 0.5 lies at about -9 dB, just above the limit.
  EXPECT_GT(renderLevel(), -10.0);
  ASSERT_TRUE(AudioLibrary::moveToDevice(push, 1));
  EXPECT_EQ(AudioLibrary::channelDevice(push), 1);
  EXPECT_LT(renderLevel(), -100.0);
  // Device 1 is paused, so the channel stands still there: 4410 frames before the move, and 8820
  // only after it is back and another 100 ms have passed.
  EXPECT_EQ(AudioLibrary::position(push), 4410 * 4);
  ASSERT_TRUE(AudioLibrary::moveToDevice(push, kNoSound));
  EXPECT_GT(renderLevel(), -10.0);
  EXPECT_EQ(AudioLibrary::position(push), 8820 * 4);

  // A channel moved back and forth by one thread while another frees it: the free wins cleanly,
  // and neither device is left mixing a freed channel.
  ASSERT_TRUE(AudioLibrary::setDevice(1));
  ASSERT_TRUE(AudioLibrary::start());
  std::atomic<bool> moving{true};
  std::thread mover([&] {
    // The loop ends either by the flag or by the first refused move, which is what it meets once
    // the channel is freed.
    for (int device = 1; moving; device = device == 1 ? kNoSound : 1)
      if (!AudioLibrary::moveToDevice(push, device)) break;
  });
  // Mixes 200 ms in small steps while the channel is being moved, so that moves can fall between
  // and during blocks.
  for (int i = 0; i < 20; ++i) noSound->advance(10.0);
  EXPECT_TRUE(AudioLibrary::freeChannel(push));
  moving = false;
  // The thread uses push and moving by reference, so it must be finished before they go out of
  // scope, and before the final checks.
  mover.join();
  EXPECT_FALSE(AudioLibrary::moveToDevice(push, kNoSound));
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::Handle));
  // Throws away what was captured during the race, some of which may hold the tone, so that the
  // last level covers only sound mixed after the free.
  noSound->takeCapture();
  EXPECT_LT(renderLevel(), -100.0);
}
