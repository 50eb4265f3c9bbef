// A streamed song's sound: the frames go to the engine's streamed input and
// are heard on the "No sound" device; frames not taken come again; the end of
// the track stops the engine on the GUI thread.

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "platform/log/Log.h"
#include "playback/StreamedAudioSink.h"
#include "playback/TAudioHandler.h"
#include "tests/streaming/SpotifyThreadFixture.h"

namespace {

// Refuses the first block, then takes everything; remembers what it was offered.
class RecordingSink : public StreamedAudioSink {
 public:
  int SpotifyData(int channels, int, int frames, const void* data) override {
    std::lock_guard lock(mutex_);
    const auto* bytes = static_cast<const char*>(data);
    offered.emplace_back(bytes, static_cast<qsizetype>(frames) * channels * 2);
    const int taken = offered.size() == 1 ? 0 : frames;
    takenFrames += taken;
    return taken;
  }
  void StopAll() override { stopThreads.push_back(QThread::currentThread()); }

  std::vector<QByteArray> Offered() {
    std::lock_guard lock(mutex_);
    return offered;
  }

  std::mutex mutex_;
  std::vector<QByteArray> offered;
  std::int64_t takenFrames = 0;
  std::vector<QThread*> stopThreads;
};

TEST_F(SpotifyThreadTest, FramesNotTakenComeAgainAndTheEndStopsTheEngineOnTheGuiThread) {
  MakeThread();
  RecordingSink sink;
  thread->SetAudioSink(&sink);
  ASSERT_TRUE(LogIn());
  // "Short One" lasts 1.5 s, delivered as fast as it is taken.
  ASSERT_TRUE(thread->PlayStreamed(StreamedSong("t4")).started);
  ASSERT_TRUE(PumpUntil([&] { return !sink.stopThreads.empty(); }));
  const std::vector<QByteArray> offered = sink.Offered();
  ASSERT_GE(offered.size(), 2u);
  EXPECT_EQ(offered[1], offered[0]);
  EXPECT_EQ(sink.stopThreads, std::vector<QThread*>{QCoreApplication::instance()->thread()});
  thread->SetAudioSink(nullptr);
}

TEST_F(SpotifyThreadTest, TheStreamedToneIsHeardOnTheNoSoundDevice) {
  AudioLibrary::setNullDeviceVirtualClock(true);
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::GlobalStreamVolume, 10000);
  auto engine = std::make_unique<TAudioHandler>();
  engine->InitDevices(1, 1);
  NullOutputBackend* output = AudioLibrary::nullOutput(1);
  ASSERT_NE(output, nullptr);
  output->setCapture(true);
  MakeThread();
  thread->SetAudioSink(engine.get());
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(thread->PlayStreamed(StreamedSong("t1")).started);
  ASSERT_TRUE(PumpUntil([&] { return !engine->IsFirstPushData(); }));
  output->advance(500.0);
  AudioLibrary::waitForSyncs();
  const std::vector<float> heard = output->takeCapture();
  float loudest = 0.0f;
  for (float sample : heard) loudest = std::max(loudest, std::fabs(sample));
  EXPECT_GT(loudest, 0.1f);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("SpotifyData: Stream now playing")));
  thread.reset();
  engine.reset();
  AudioLibrary::shutdown();
}

}  // namespace
