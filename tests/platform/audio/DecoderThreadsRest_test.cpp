// The decoder threads top up playing channels every update period, and sleep while there is
// nothing to top up: no channel playing, or every playing channel on a paused device (a venue's
// paused song). A channel's start and the device's resume wake them.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/FeederPool.h"
#include "platform/audio/LibraryState.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/support/PollUntil.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

uint64_t passes() {
  FeederPool* feeders = AudioLibraryInternal::library().feeders.get();
  return feeders ? feeders->passes() : 0;
}

// Whether, within a generous deadline, 300 ms (six update periods) pass without a decoder pass.
bool rests() {
  for (int attempt = 0; attempt < 40; ++attempt) {
    const uint64_t before = passes();
    std::this_thread::sleep_for(300ms);
    if (passes() == before) return true;
  }
  return false;
}

// Whether the threads go on passing: several passes within a generous deadline.
bool passing() {
  const uint64_t before = passes();
  return PollUntil([&] { return passes() >= before + 4; });
}

class DecoderThreads : public NoSoundDeviceTest {
 protected:
  QTemporaryDir folder_;
};

TEST_F(DecoderThreads, SleepWithNothingToTopUpAndWakeForAStartAndAResume) {
  AudioFixtures::Tone tone;
  tone.seconds = 3;
  const QString path =
      AudioFixtures::writeTone(folder_.path(), QStringLiteral("tone"), AudioFixtures::Format::Mp3, tone);
  ASSERT_FALSE(path.isEmpty());
  const AudioHandle channel = AudioLibrary::createFileStream(path, 0);
  ASSERT_NE(channel, 0u);
  EXPECT_TRUE(rests()) << "the decoder threads woke with no channel playing";

  ASSERT_TRUE(AudioLibrary::play(channel, false));
  EXPECT_TRUE(passing()) << "a playing channel was not topped up";

  ASSERT_TRUE(AudioLibrary::pause());
  EXPECT_TRUE(rests()) << "the decoder threads woke for a paused device";

  ASSERT_TRUE(AudioLibrary::start());
  EXPECT_TRUE(passing()) << "the resume did not wake the decoder threads";
  // The song plays on from where it was: the resumed device mixes it.
  EXPECT_FALSE(render(100.0).empty());
  const int64_t position = AudioLibrary::position(channel);
  render(100.0);
  EXPECT_GT(AudioLibrary::position(channel), position);

  AudioLibrary::freeChannel(channel);
  EXPECT_TRUE(rests()) << "the decoder threads woke after the channel was freed";
}

}  // namespace
