// What a venue's library can throw at the engine (pipes, devices, huge files of zeros) and the
// engine's hold on its devices, threads and volumes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/audio/AudioLibrary.h"
#include "playback/AudioErrorTexts.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/ScriptedOutputs.h"
#include "tests/support/AudioFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
// AddressSanitizer keeps freed blocks in quarantine, so its resident size is no measure of what
// the code holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kRssLimitKb = LONG_MAX;
#else
constexpr long kRssLimitKb = 64 * 1024;
#endif

// One field of /proc/self/status in kB, -1 when missing.
long statusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// The peak resident size since the last reset; the reset makes the peak the current size.
void resetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }
long peakRssKb() { return statusKb("VmHWM"); }

int threadCount() { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }

QString makeSparse(const QString& path, const QByteArray& head, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size)) return {};
  return path;
}

// What an engine operation gave back, with the error text read on its own thread.
struct Outcome {
  int result = 0;
  QString errorText;
  double ms = 0.0;
  long rssGrowthKb = 0;
};

class HostileFiles : public AudioEngineTest {
 protected:
  enum class Operation { Play, Length, Scan };

  // Runs one operation on a thread of its own so that a hang fails the test instead of holding
  // it; `unblock` releases a hung operation before the thread is joined.
  Outcome run(Operation operation, const QString& path, const std::function<void()>& unblock = {}) {
    resetPeakRss();
    const long startKb = peakRssKb();
    std::packaged_task<Outcome()> task([this, operation, path] {
      Outcome outcome;
      const auto start = Clock::now();
      switch (operation) {
        case Operation::Play:
          outcome.result = engine->PlaySong(path, kFlat, 0);
          break;
        case Operation::Length:
          try {
            outcome.result = engine->GetSongLength(path);
          } catch (const std::runtime_error&) {
            outcome.result = -1;
          }
          break;
        case Operation::Scan:
          outcome.result =
              engine->ScanPeak(std::make_shared<TSong>("t", "a", "b", path, "", "", "", "c", 0, 0), kFlat);
          break;
      }
      outcome.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      outcome.errorText = engine->GetErrorText();
      return outcome;
    });
    std::future<Outcome> done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "still busy after 20 s";
      if (unblock) unblock();
    }
    worker.join();
    Outcome outcome = done.get();
    outcome.rssGrowthKb = peakRssKb() - startKb;
    return outcome;
  }
};

TEST_F(HostileFiles, AreRefusedQuicklyWithTheirRealCause) {
  struct HostileCase {
    const char* name;
    std::function<QString(const QString& path)> make;
    double limitMs;
    AudioError error;
  };
  const HostileCase cases[] = {
      {"fifo.mp3",
       [](const QString& path) { return mkfifo(path.toUtf8().constData(), 0600) == 0 ? path : QString(); },
       50.0, AudioError::FileOpen},
      {"zero-link.mp3", [](const QString& path) { return QFile::link("/dev/zero", path) ? path : QString(); },
       50.0, AudioError::FileOpen},
      {"missing.mp3", [](const QString& path) { return path; }, 50.0, AudioError::FileOpen},
      {"text.mp3",
       [](const QString& path) {
         writeFileBytes(path, QByteArray("This is a shopping list, not a song.\n").repeated(100));
         return path;
       },
       500.0, AudioError::FileFormat},
      {"zeros.mp3", [](const QString& path) { return makeSparse(path, {}, qint64(2) << 30); }, 2000.0,
       AudioError::FileFormat},
  };
  for (const HostileCase& c : cases) {
    const QString path = c.make(folder.filePath(c.name));
    ASSERT_FALSE(path.isEmpty()) << c.name;
    // A writer that comes along releases a reader stuck opening the pipe.
    const auto unblock = [&path] {
      const int writer = ::open(path.toUtf8().constData(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    };
    for (Operation operation : {Operation::Play, Operation::Length, Operation::Scan}) {
      SCOPED_TRACE(testing::Message() << c.name << " operation " << static_cast<int>(operation));
      const Outcome outcome = run(operation, path, unblock);
      EXPECT_EQ(outcome.result, -1);
      EXPECT_LT(outcome.ms, c.limitMs);
      EXPECT_EQ(outcome.errorText, AudioErrorText(static_cast<int>(c.error)));
      EXPECT_LT(outcome.rssGrowthKb, kRssLimitKb);
    }
  }
  EXPECT_EQ(engine->GetMainStream(), 0u);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), 0);
}

// An ID3v2.3 tag holding one picture of `pictureBytes`, as a large cover makes it.
QByteArray coverTag(int pictureBytes) {
  QByteArray frame("\0image/jpeg\0\x03\0", 14);
  frame.append(QByteArray(pictureBytes, '\x55'));
  QByteArray tag("APIC");
  fixtures::appendBigEndian(tag, frame.size(), 4);
  tag.append(QByteArray(2, '\0')).append(frame);
  QByteArray header("ID3\x03\0\0", 6);
  for (int shift = 21; shift >= 0; shift -= 7) header.append(char((tag.size() >> shift) & 0x7F));
  return header + tag;
}

TEST_F(HostileFiles, SongPlaysItsOwnLengthWhateverSurroundsIt) {
  struct SurroundCase {
    const char* name;
    QByteArray head;
    qint64 size;  // sparse zeros up to this size
  };
  const QByteArray song = fixtures::makeMp3(3);
  const SurroundCase cases[] = {
      {"padded.mp3", song, qint64(500) << 20},        // 3 s of MP3 frames, then 500 MB of zeros
      {"covered.mp3", coverTag(20 << 20) + song, 0},  // a 20 MB cover before it
  };
  for (const SurroundCase& c : cases) {
    const QString path = makeSparse(folder.filePath(c.name), c.head, std::max<qint64>(c.size, c.head.size()));
    ASSERT_FALSE(path.isEmpty());
    const struct {
      Operation operation;
      int result;
    } operations[] = {{Operation::Length, 3}, {Operation::Scan, 0}, {Operation::Play, 3}};
    for (const auto& o : operations) {
      SCOPED_TRACE(testing::Message() << c.name << " operation " << static_cast<int>(o.operation));
      const Outcome outcome = run(o.operation, path);
      EXPECT_EQ(outcome.result, o.result);
      EXPECT_LT(outcome.ms, 3000.0) << "the scan ends at the zeros";
      EXPECT_LT(outcome.rssGrowthKb, kRssLimitKb);
    }
    // The song plays its 3 s and ends; the zeros after it are not played.
    advance(2900);
    EXPECT_NE(engine->GetMainStream(), 0u);
    advance(600);
    EXPECT_EQ(engine->GetMainStream(), 0u);
    EXPECT_FALSE(engine->IsSomethingPlaying());
  }
}

// Outputs scripted by the test: the system's default (1), "Speakers" (2), "Headphones" (3, which
// refuses to open) and "No sound" (4).
class ScriptedDevices : public AudioEngineTest {
 protected:
  void SetUp() override {
    outputs = std::make_shared<ScriptedOutputs>();
    outputs->names = {"Speakers", "Headphones"};
    outputs->refusing = {"Headphones"};
    AudioLibrary::shutdown();
    AudioLibrary::setOutputBackendFactory(outputs);
    AudioLibrary::setNullDeviceVirtualClock(true);
    engine = std::make_unique<TAudioHandler>();
  }
  void TearDown() override {
    AudioEngineTest::TearDown();
    AudioLibrary::setOutputBackendFactory(nullptr);
  }
  std::shared_ptr<ScriptedOutputs> outputs;
};

TEST_F(ScriptedDevices, FailingPlaybackDeviceFallsBackToTheSystemDefaultSharedWithPreview) {
  EXPECT_EQ(engine->GetDevices(), QStringList({"Default", "Speakers", "Headphones", "No sound"}));
  engine->InitDevices(3, 1);
  EXPECT_EQ(engine->GetPlaybackDevice(), 1);
  EXPECT_EQ(engine->GetPreviewDevice(), 1);
  EXPECT_EQ(outputs->created, QStringList({"Headphones", ""})) << "the default output, not \"Speakers\"";
  EXPECT_EQ(AudioLibrary::nullOutput(2), nullptr);
  output = AudioLibrary::nullOutput(1);
  ASSERT_NE(output, nullptr);
  output->setCapture(true);
  engine->PlaySong(writeSong("song.wav", 2.0, 0.5, 0.5), kFlat, 0);
  engine->PreviewSong(writeSong("preview.wav", 2.0, 0.25, 0.0), kFlat);
  advance(100);
  const std::vector<float> capture = output->takeCapture();
  EXPECT_NEAR(envelope(capture, 0).back(), 0.75, 0.01) << "song and preview on device 1";
  EXPECT_NEAR(envelope(capture, 1).back(), 0.5, 0.01);
}

TEST_F(ScriptedDevices, EachEnumerationReadsTheOutputsAfresh) {
  engine->InitDevices(2, 2);
  EXPECT_EQ(engine->GetDevices(), QStringList({"Default", "Speakers", "Headphones", "No sound"}));
  outputs->names << "USB DAC";
  outputs->names.removeAll("Headphones");
  EXPECT_EQ(engine->GetDevices(), QStringList({"Default", "Speakers", "USB DAC", "No sound"}));
  EXPECT_EQ(engine->FindDevice("USB DAC"), 4)
      << "listed numbers stay; the new output comes before \"No sound\"";
  EXPECT_EQ(engine->FindDevice("Speakers"), 2);
  EXPECT_EQ(engine->GetPlaybackDevice(), 2);
  EXPECT_EQ(engine->SetPlaybackDevice(4), 4);
  EXPECT_EQ(outputs->created.last(), "USB DAC");
}

using Volumes = AudioEngineTest;

TEST_F(Volumes, StreamVolumeMovesTheFadingAndTheNewSongAlike) {
  // The old song sounds left, the new one right; long fades keep their levels still over 10 ms.
  engine->PlaySong(writeSong("old.wav", 30.0, 0.5, 0.0), kFlat, 0);
  advance(200);
  engine->FadeOutSong(20000);
  engine->PlaySong(writeSong("new.wav", 30.0, 0.0, 0.5), kFlat, 20000);
  advance(5000);
  ASSERT_NE(engine->GetFadeOutStream(), 0u);
  output->takeCapture();
  advance(10);
  const std::vector<float> before = output->takeCapture();
  engine->SetEQParam(11, 80);
  EXPECT_EQ(AudioLibrary::config(AudioLibrary::ConfigOption::GlobalStreamVolume), 8000);
  advance(10);
  const std::vector<float> after = output->takeCapture();
  for (int channel : {0, 1}) {
    SCOPED_TRACE(channel == 0 ? "fading song" : "new song");
    const double levelBefore = std::pow(10.0, tailLevelDb(before, channel, 10) / 20);
    const double levelAfter = std::pow(10.0, tailLevelDb(after, channel, 10) / 20);
    EXPECT_GT(levelBefore, 0.05);
    EXPECT_NEAR(levelAfter / levelBefore, 0.8, 0.01);
  }
}

TEST_F(Volumes, ReverbMixFollowsTheNaturalLogarithm) {
  struct ReverbCase {
    int value;
    float mixDb;
  };
  // 20 ln(1 - 0.05 (20 - value)); a base-10 logarithm would give -6.02 dB at 10.
  const ReverbCase cases[] = {{20, 0.0f}, {19, -1.0259f}, {10, -13.863f}, {1, -59.91f}, {0, -96.0f}};
  engine->PlaySong(writeSong("song.wav", 3.0, 0.1, 0.1), kFlat, 0);
  const AudioHandle reverb = engine->EffectHandles()[EqualizerIndex::kReverb];
  ASSERT_NE(reverb, 0u);
  for (const ReverbCase& c : cases) {
    SCOPED_TRACE(c.value);
    engine->SetEQParam(EqualizerIndex::kReverb, c.value);
    ReverbParameters parameters;
    ASSERT_TRUE(AudioLibrary::fxGetParameters(reverb, &parameters));
    EXPECT_NEAR(parameters.reverbMix, c.mixDb, 0.01f);
  }
}

TEST(EngineLifetime, DeletingTheEngineEndsEveryThreadItStarted) {
  ScopedSettings settings;
  QTemporaryDir folder;
  AudioLibrary::shutdown();
  // The steady clock: "No sound" then renders on a thread of its own, which must end too.
  AudioLibrary::setNullDeviceVirtualClock(false);
  const QString song = folder.filePath("song.mp3");
  writeFileBytes(song, fixtures::makeMp3(2));
  const int before = threadCount();
  {
    TAudioHandler engine;
    engine.InitDevices(1, 1);
    ASSERT_EQ(engine.PlaySong(song, AudioEngineTest::kFlat, 0), 2);
    EXPECT_EQ(engine.ScanPeak(std::make_shared<TSong>("t", "a", "b", song, "", "", "", "c", 0, 0),
                              AudioEngineTest::kFlat),
              0);
    EXPECT_GT(threadCount(), before);
  }
  EXPECT_EQ(threadCount(), before);
  AudioLibrary::setNullDeviceVirtualClock(true);
}

}  // namespace
