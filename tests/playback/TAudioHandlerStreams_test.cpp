// The engine's karaoke, preview and streamed-song channels on the "No sound" device, heard through
// its capture on the virtual clock.

#include <QFile>

#include "core/ProcessValues.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/PushWorker.h"
#include "tests/playback/RecordingEngineHost.h"

namespace {

// One step of a 16-bit sample on the float scale: the largest error allowed between a delivered
// sample and the one heard.
constexpr double kStep = 1.0 / 32768.0;
// A streamed song's blocks are taken while less than this is buffered.
constexpr int64_t kQueueLimitBytes = 50000;

// Frequency of one channel over [begin, end) frames, from the first to the last rising zero
// crossing, each placed between its two samples.
double frequencyOf(const std::vector<float>& capture, int channel, size_t begin, size_t end) {
  double first = -1.0;
  double last = -1.0;
  int crossings = 0;
  // Starts one past `begin` because each pass also reads the frame before. The size check cuts a
  // window that reaches past the capture.
  for (size_t i = begin + 1; i < end && 2 * i + channel < capture.size(); ++i) {
    const float before = capture[2 * (i - 1) + channel];
    const float after = capture[2 * i + channel];
    // A sample of exactly zero counts as "after" but not as "before", so a crossing that lands on
    // zero is counted once and silence gives none.
    if (before < 0.0f && after >= 0.0f) {
      // Linear interpolation: from -0.1 to 0.3 the share is -0.1 / -0.4 = 0.25, so the crossing
      // lies a quarter frame after i - 1.
      const double at = static_cast<double>(i - 1) + before / (before - after);
      if (first < 0.0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  // n crossings enclose n - 1 periods: 11 crossings spread over 1000 frames at 44100 Hz give 10 *
  // 44100 / 1000 = 441 Hz.
  return (crossings - 1) * AudioEngineTest::kRate / (last - first);
}

// A tone as 16-bit interleaved samples: `left` and `right` amplitudes (0..1) per channel.
std::vector<int16_t> toneSamples(double seconds, int rate, int channels, double frequency, double left,
                                 double right) {
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<int16_t> samples(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    const double wave = std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
    // Channel 0 takes `left` and the others `right`, so a mono tone uses `left` alone. Scaling by
    // 32767 keeps an amplitude of 1 within int16_t.
    for (int c = 0; c < channels; ++c)
      samples[i * channels + c] = static_cast<int16_t>(std::lround(32767.0 * (c == 0 ? left : right) * wave));
  }
  return samples;
}

// Gives each test an engine with a recording host. Two clocks matter here: sound moves when a test
// calls advance(), while a PushWorker delivers in real time, so tests wait with eventually()
// between steps to let the delivery catch up.
class EngineStreams : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    engine->SetHost(host);
  }
  void TearDown() override {
    // The flag is global to the process. Clearing it here keeps a test that left it set from
    // making the engine refuse blocks in later tests.
    ApplicationClosing.store(false);
    AudioEngineTest::TearDown();
  }

  // Waits (real time) until the condition holds or a few seconds passed.
  template <typename Condition>
  static bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the deadline, so one that already holds returns without
    // sleeping, and it gets a last try after the final sleep.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  RecordingEngineHost host;
};

// --- Karaoke ---------------------------------------------------------------------------------------

TEST_F(EngineStreams, AKaraokeSongsPositionFollowsWhatIsHeard) {
  std::vector<qint16> samples(static_cast<size_t>(10 * kRate) * 2, 0);
  const size_t click = static_cast<size_t>(5 * kRate);
  // Twenty frames on both channels at 30000 / 32768 = 0.92 of full scale, well above the 0.3
  // searched for below; the rest of the song is silent.
  for (size_t i = click; i < click + 20; ++i) samples[2 * i] = samples[2 * i + 1] = 30000;
  const QString path = writeSamples("click.wav", samples);

  ASSERT_EQ(engine->PlayKaraokeSong(path, kFlat, 0), 10);
  double positionReachedMs = -1.0;
  double advanced = 0.0;
  while (advanced < 5300.0) {
    advance(5.0);
    advanced += 5.0;
    // Keeps the first step at which the position reaches 5 s. The position is asked every 5 ms, so
    // this time can be up to one step late.
    if (positionReachedMs < 0.0 && engine->GetPositionSeconds() >= 5.0) positionReachedMs = advanced;
  }
  const std::vector<float> capture = output->takeCapture();
  double clickMs = -1.0;
  for (size_t i = 0; 2 * i < capture.size(); ++i) {
    if (std::abs(capture[2 * i]) > 0.3f) {
      clickMs = static_cast<double>(i) * 1000.0 / kRate;
      break;
    }
  }
  ASSERT_GT(clickMs, 0.0) << "the click was not heard";
  ASSERT_GT(positionReachedMs, 0.0);
  EXPECT_NEAR(positionReachedMs, clickMs, 40.0);
}

TEST_F(EngineStreams, SetPitchShiftsAKaraokeSongAndLeavesOtherSongsAlone) {
  const QString path = writeSong("a440.wav", 6.0, 0.5, 0.5, -1.0, 440.0);
  // The first 200 ms are played and thrown away, so sound from before a pitch change does not
  // enter the second that is measured.
  const auto heardFrequency = [&] {
    advance(200.0);
    output->takeCapture();
    advance(1000.0);
    const std::vector<float> capture = output->takeCapture();
    return frequencyOf(capture, 0, 0, capture.size() / 2);
  };

  engine->SetPitch(2.0f);  // no song: nothing to shift, nothing breaks
  ASSERT_EQ(engine->PlayKaraokeSong(path, kFlat, 0), 6);
  advance(300.0);
  engine->SetPitch(2.0f);
  EXPECT_EQ(engine->GetPitch(), 2.0f);
  // The pitch is in semitones: 440 * 2^(2/12) = 493.88 Hz.
  EXPECT_NEAR(heardFrequency(), 493.88, 1.0);
  engine->SetPitch(0.0f);
  EXPECT_NEAR(heardFrequency(), 440.0, 1.0);

  engine->StopAll();
  ASSERT_EQ(engine->PlaySong(path, kFlat, 0), 6);
  // A plain song takes no pitch: GetPitch() stays 0 and the tone is still heard at 440 Hz.
  engine->SetPitch(2.0f);
  EXPECT_EQ(engine->GetPitch(), 0.0f);
  EXPECT_NEAR(heardFrequency(), 440.0, 1.0);
}

TEST_F(EngineStreams, AKaraokeSongThatCannotPlayShowsOneHintAndLeavesNothingOpen) {
  struct Case {
    const char* name;
    bool missingFile;
  };
  // The refused case comes last because it frees the playback device and nothing opens it again.
  // Each case has its own host, so its one hint is counted apart.
  for (const Case& c : {Case{"missing file", true}, Case{"tempo channel refused", false}}) {
    SCOPED_TRACE(c.name);
    RecordingEngineHost caseHost;
    engine->SetHost(caseHost);
    const QString path = c.missingFile ? folder.filePath("gone.wav") : writeSong("k.wav", 1.0, 0.5, 0.5);
    if (!c.missingFile) {
      // The playback device closes under the engine: the song decodes, its tempo channel cannot play.
      ASSERT_TRUE(AudioLibrary::setDevice(1));
      ASSERT_TRUE(AudioLibrary::freeDevice());
    }
    // Counted after the device is freed, so that a difference can come from PlayKaraokeSong()
    // alone.
    const int channelsBefore = AudioLibrary::liveChannelCount();
    EXPECT_EQ(engine->PlayKaraokeSong(path, kFlat, 0), -1);
    AudioLibrary::waitForSyncs();
    EXPECT_EQ(AudioLibrary::liveChannelCount(), channelsBefore);
    EXPECT_EQ(caseHost.hints(), QStringList{"Error: Can't play the file <" + path + ">!"});
    EXPECT_EQ(engine->GetMainStream(), 0u);
    // Puts the fixture's host back before `caseHost` goes out of scope at the end of the pass.
    engine->SetHost(host);
  }
}

// --- Preview ---------------------------------------------------------------------------------------

TEST_F(EngineStreams, APreviewIsNeverNormalisedWhereTheSameSongPlayingIs) {
  const QString path = writeSong("quiet.wav", 2.0, 0.2, 0.2);
  auto song = std::make_shared<TSong>("t", "a", "b", path, "", "", "", "c", 0, 0);
  // The gain is stored and the song made current before either call, so preview and main channel
  // meet the same song data and differ in the channel alone.
  song->GainFactor.store(6554);
  host.setCurrentSong(song);

  engine->PreviewSong(path, kFlat);
  ASSERT_NE(engine->GetPreviewStream(), 0u);
  EXPECT_EQ(engine->GetNormalizerDSP(), 0u);
  engine->FreePreview();

  ASSERT_EQ(engine->PlaySong(path, kFlat, 0), 2);
  EXPECT_NE(engine->GetNormalizerDSP(), 0u) << "the same song on the main channel is normalised";
}

// --- Streamed songs ------------------------------------------------------------------------------

TEST_F(EngineStreams, AStreamedSongStartsWhenItsBufferIsFullAndSoundsAsDelivered) {
  // The channels have different levels, so swapped channels would fail the sample comparison at
  // the end.
  const std::vector<int16_t> tone = toneSamples(10.0, kRate, 2, 1000.0, 0.5, 0.25);
  PushWorker worker(*engine, tone, 2, kRate);
  // Nothing is mixed until the clock moves: the worker fills the playback buffer and starts it.
  ASSERT_TRUE(eventually([&] { return !engine->IsFirstPushData(); }));
  const AudioHandle push = engine->GetPushStream();
  ASSERT_NE(push, 0u);
  // Five seconds of 16-bit stereo at 44.1 kHz are 882000 bytes. The start may come up to one block
  // of 2048 frames (8192 bytes) short of that.
  EXPECT_GE(AudioLibrary::bytesAvailable(push), int64_t{5000} * kRate / 1000 * 4 - 2048 * 4);
  EXPECT_EQ(peakOf(output->takeCapture()), 0.0);

  int64_t mostBufferedAfterStart = 0;
  std::vector<float> heard;
  for (double ms = 0.0; ms < 10500.0; ms += 20.0) {
    advance(20.0);
    const std::vector<float> part = output->takeCapture();
    heard.insert(heard.end(), part.begin(), part.end());
    // Once the start's buffer has drained, the worker tops the channel up below the limit only.
    ASSERT_TRUE(eventually([&] {
      return worker.done() || AudioLibrary::bytesAvailable(push) >= kQueueLimitBytes - 2048 * 4;
    }));
    // Measured from 5.5 s on, when the five seconds buffered at the start have been played, and
    // not after the worker is done, when the buffer just drains.
    if (ms > 5500.0 && !worker.done())
      mostBufferedAfterStart = std::max(mostBufferedAfterStart, AudioLibrary::bytesAvailable(push));
  }
  // A block may be pushed while the buffer is just under the limit, so the level can exceed it by
  // one block; the other 4000 bytes are slack.
  EXPECT_LT(mostBufferedAfterStart, kQueueLimitBytes + PushWorker::kBlockFrames * 4 + 4000);
  ASSERT_GE(heard.size(), tone.size());
  double worst = 0.0;
  // Compares by index from the first sample on, so a lost, repeated or late frame would shift all
  // that follows and show as a large error.
  for (size_t i = 0; i < tone.size(); ++i)
    worst = std::max(worst, std::abs(heard[i] - tone[i] / 32768.0));
  EXPECT_LE(worst, kStep);
}

TEST_F(EngineStreams, AStreamedSongAfterASoundingOneRisesOverTwoSeconds) {
  ASSERT_GT(engine->PlaySong(writeSong("before.wav", 8.0, 0.5, 0.0), kFlat, 0), 0);
  advance(100.0);
  // The streamed song sounds on the right only, so its rise is read apart from the song before.
  PushWorker worker(*engine, toneSamples(8.0, kRate, 2, 1000.0, 0.0, 0.5), 2, kRate);
  ASSERT_TRUE(eventually([&] { return !engine->IsFirstPushData(); }));
  // Drops what was captured before, so that millisecond 0 of the envelope is where the streamed
  // song begins.
  output->takeCapture();
  for (int step = 0; step < 150; ++step) {
    advance(20.0);
    ASSERT_TRUE(eventually([&] {
      return worker.done() || AudioLibrary::bytesAvailable(engine->GetPushStream()) >= kQueueLimitBytes - 8192;
    }));
  }
  const std::vector<double> levels = envelope(output->takeCapture(), 1);
  // On a straight two-second rise 99.5% of the level is reached at 1990 ms, inside the 20 ms
  // allowed. Aiming at the full 0.5 could miss through rounding.
  const int full = crossingMs(levels, 0.5 * 0.995, false);
  EXPECT_NEAR(full, 2000, 20);
  EXPECT_NEAR(levels[1000], 0.25, 0.02);
}

TEST_F(EngineStreams, AMonoStreamAtAnotherRateIsTakenWhole) {
  PushWorker worker(*engine, toneSamples(6.0, 22050, 1, 500.0, 0.5, 0.5), 1, 22050);
  ASSERT_TRUE(eventually([&] { return !engine->IsFirstPushData(); }));
  // Up to 80 steps of 100 ms allow 8 s for a 6 s tone, and the limit ends the loop if the worker
  // does not get done.
  for (int step = 0; step < 80 && !worker.done(); ++step) {
    advance(100.0);
    ASSERT_TRUE(eventually([&] {
      return worker.done() || AudioLibrary::bytesAvailable(engine->GetPushStream()) >= kQueueLimitBytes - 4096;
    }));
  }
  worker.finish();
  EXPECT_EQ(worker.framesTaken(), int64_t{6} * 22050);
  const std::vector<float> capture = output->takeCapture();
  // Measured from the second to the third second of output. Samples played at the output's rate
  // without conversion would be heard at 1000 Hz, not 500.
  EXPECT_NEAR(frequencyOf(capture, 0, kRate, 3 * kRate), 500.0, 1.0);
}

TEST_F(EngineStreams, ABlockOfAnotherFormatIsDroppedAndTaken) {
  const std::vector<int16_t> stereo = toneSamples(0.1, kRate, 2, 1000.0, 0.5, 0.5);
  // The first block opens the push channel and fixes its format: 2 channels at kRate.
  ASSERT_EQ(engine->SpotifyData(2, kRate, 2048, stereo.data()), 2048);
  const int64_t buffered = AudioLibrary::bytesAvailable(engine->GetPushStream());
  // A mono block half the size must not be read as stereo past its end.
  const std::vector<int16_t> mono(1024, 1000);
  EXPECT_EQ(engine->SpotifyData(1, kRate, 1024, mono.data()), 1024);
  EXPECT_EQ(engine->SpotifyData(2, 22050, 1024, stereo.data()), 1024);
  // The clock has not moved, so nothing was played and the level could change only by a push. The
  // full frame counts returned above tell the caller not to offer those blocks again.
  EXPECT_EQ(AudioLibrary::bytesAvailable(engine->GetPushStream()), buffered);
}

TEST_F(EngineStreams, ClosingAndStopAllEndDeliveryCleanly) {
  const std::vector<int16_t> tone = toneSamples(0.1, kRate, 2, 1000.0, 0.5, 0.5);
  const int channelsBefore = AudioLibrary::liveChannelCount();
  ApplicationClosing.store(true);
  // While the application closes, the engine takes 0 frames and opens no channel for them.
  EXPECT_EQ(engine->SpotifyData(2, kRate, 2048, tone.data()), 0);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), channelsBefore);
  ApplicationClosing.store(false);

  PushWorker worker(*engine, toneSamples(10.0, kRate, 2, 1000.0, 0.5, 0.5), 2, kRate);
  ASSERT_TRUE(eventually([&] { return !engine->IsFirstPushData(); }));
  advance(500.0);
  // Held before StopAll(), since a block delivered after it could start a new streamed song and
  // upset the checks below.
  worker.hold();
  engine->StopAll();
  worker.finish();
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(host.streamStops(), 1);
  EXPECT_EQ(engine->GetPushStream(), 0u);
  EXPECT_TRUE(engine->IsFirstPushData());
  EXPECT_EQ(AudioLibrary::liveChannelCount(), channelsBefore);
}

}  // namespace
