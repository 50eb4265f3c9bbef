// The sync thread when its callbacks wait for a lock that the rest of the program holds (the
// engine's way): nobody that posts waits for it, and no end or slide end is lost while it is behind.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/LibraryState.h"
#include "platform/audio/SyncDispatcher.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"

namespace {

AudioEvent numbered(uint32_t number) {
  AudioEvent event;
  event.kind = AudioEvent::Kind::Sync;
  event.channel = number;
  return event;
}

// A library whose sync ring holds only a few events, so a short test can fill it.
class AudioSyncQueue : public NoSoundDeviceTest {
 protected:
  void SetUp() override {
    AudioLibrary::shutdown();
    AudioLibraryInternal::library().syncRingCapacity = 4;
    NoSoundDeviceTest::SetUp();
  }
  void TearDown() override {
    NoSoundDeviceTest::TearDown();
    AudioLibraryInternal::library().syncRingCapacity = SyncDispatcher::kRingCapacity;
  }

  AudioHandle playingTone() {
    AudioFixtures::Tone tone;
    tone.seconds = 1.0;
    const std::vector<int16_t> samples = AudioFixtures::sineInt16(tone);
    const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
    AudioLibrary::putData(push, samples.data(), static_cast<int64_t>(samples.size()) * 2);
    AudioLibrary::play(push);
    return push;
  }

  QTemporaryDir folder_;
};

}  // namespace

TEST(AudioSyncDispatcher, PostersNeverWaitForABlockedCallbackAndNothingIsLost) {
  std::mutex engine;  // what the callbacks wait for, held by the posting thread
  std::vector<uint32_t> queued;
  int fromRing = 0;
  int recovers = 0;
  std::vector<uint64_t> stamps;
  SyncDispatcher dispatcher(
      [&](const AudioEvent& event) {
        std::lock_guard<std::mutex> guard(engine);
        stamps.push_back(event.raisedAt);
        if (event.kind == AudioEvent::Kind::Recover)
          ++recovers;
        else if (event.channel >= 1000)
          ++fromRing;
        else
          queued.push_back(event.channel);
      },
      4);
  int posted = 0;
  int kept = 0;
  std::unique_lock<std::mutex> holding(engine);
  for (uint32_t i = 0; i < 100; ++i) dispatcher.postQueued(numbered(i));
  for (uint32_t i = 0; i < 20; ++i) {
    uint64_t raisedAt = 0;
    if (dispatcher.post(numbered(1000 + i), &raisedAt)) {
      ++posted;
    } else {
      ++kept;
      dispatcher.noteMissed(raisedAt);
    }
  }
  // Another thread waiting for the syncs holds no poster up either.
  std::thread waiter([&] { dispatcher.waitUntilDelivered(); });
  for (uint32_t i = 100; i < 200; ++i) dispatcher.postQueued(numbered(i));
  holding.unlock();
  waiter.join();
  dispatcher.waitUntilDelivered();
  EXPECT_GE(kept, 15);
  EXPECT_EQ(fromRing, posted);
  EXPECT_EQ(recovers, 1);
  // One order over both ways in: the order they were raised.
  EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
  ASSERT_EQ(queued.size(), 200u);
  for (uint32_t i = 0; i < 200; ++i) EXPECT_EQ(queued[i], i);
}

TEST_F(AudioSyncQueue, EndsAndSlideEndsSurviveAFullQueueWhileFreeingUnderTheEngineLock) {
  std::mutex engine;
  std::mutex counts;
  std::map<AudioHandle, int> slideEnds;
  std::map<AudioHandle, int> frees;
  std::vector<AudioHandle> tones;
  const auto slideEnded = [&](AudioHandle, AudioHandle channel, uint32_t) {
    std::lock_guard<std::mutex> guard(engine);
    {
      std::lock_guard<std::mutex> countGuard(counts);
      ++slideEnds[channel];
    }
    // One callback frees its own channel, with the engine's lock held and a thread waiting.
    if (channel == tones[2]) AudioLibrary::freeChannel(channel);
  };
  const auto freed = [&](AudioHandle, AudioHandle channel, uint32_t) {
    std::lock_guard<std::mutex> guard(engine);
    std::lock_guard<std::mutex> countGuard(counts);
    ++frees[channel];
  };

  for (int i = 0; i < 12; ++i) {
    const AudioHandle channel = playingTone();
    ASSERT_NE(channel, 0u);
    AudioLibrary::setSync(channel, AudioSyncType::SlideEnd, 0, slideEnded);
    AudioLibrary::setSync(channel, AudioSyncType::Free, 0, freed);
    AudioLibrary::slideAttribute(channel, AudioAttribute::Volume, 0.5f, 20);
    tones.push_back(channel);
  }
  AudioFixtures::Tone blip;
  blip.seconds = 0.05;
  const QString path = AudioFixtures::writeTone(folder_.path(), "blip", AudioFixtures::Format::Wav, blip);
  std::vector<AudioHandle> blips;
  for (int i = 0; i < 6; ++i) {
    const AudioHandle channel = AudioLibrary::createFileStream(path, AudioFlags::kAutoFree);
    ASSERT_NE(channel, 0u);
    AudioLibrary::setSync(channel, AudioSyncType::Free, 0, freed);
    AudioLibrary::play(channel);
    blips.push_back(channel);
  }

  std::unique_lock<std::mutex> holding(engine);
  // Twelve slide ends and six ends meet a ring of four whose reader waits for `engine`.
  render(200.0);
  std::thread waiter([] { AudioLibrary::waitForSyncs(); });
  EXPECT_TRUE(AudioLibrary::freeChannel(tones[0]));
  EXPECT_TRUE(AudioLibrary::freeChannel(tones[1]));
  render(20.0);
  holding.unlock();
  waiter.join();
  AudioLibrary::waitForSyncs();

  std::unique_lock<std::mutex> countGuard(counts);
  for (size_t i = 2; i < tones.size(); ++i) EXPECT_EQ(slideEnds[tones[i]], 1) << i;
  for (AudioHandle channel : blips) {
    EXPECT_EQ(frees[channel], 1);
    EXPECT_EQ(AudioLibrary::isActive(channel), ChannelState::Stopped);
  }
  EXPECT_EQ(frees[tones[0]], 1);
  EXPECT_EQ(frees[tones[1]], 1);
  EXPECT_EQ(frees[tones[2]], 1);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 9);
  countGuard.unlock();
  // The callbacks use this test's locals: the rest go before they do.
  for (size_t i = 3; i < tones.size(); ++i) AudioLibrary::freeChannel(tones[i]);
  AudioLibrary::waitForSyncs();
}
