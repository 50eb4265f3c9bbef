// Stations that answer and then send no sound: endless zeros or noise, nothing at all, header
// lines without end, a byte now and then. Each is given up within its time with an error in the
// log, having read no more than the open's budget, and the memory stays put. A real station reads
// on past that budget and past the open's time.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/FfmpegDecoder.h"
#include "platform/log/Log.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/HostilePeers.h"
#include "tests/support/TinyHttpServer.h"

namespace {

using hostile::endless;
using hostile::endlessHeaders;
using hostile::silentAfterHeaders;
using hostile::statusBytes;

constexpr int kNetTimeoutMs = 1000;
// What an open and its analysis may read (16 MiB for the headers, 3 MiB for the analysis), and
// what the sockets between server and player hold besides.
constexpr qint64 kSocketBytes = 8 * 1024 * 1024;
constexpr qint64 kMostBytesRead = (16 + 3) * 1024 * 1024 + kSocketBytes;
// AddressSanitizer keeps freed blocks in quarantine, so its resident size is no measure of what
// the code holds; the bytes read still are.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kMostMemoryGrowth = std::numeric_limits<qint64>::max();
#else
constexpr qint64 kMostMemoryGrowth = 64 * 1024 * 1024;
#endif

// The peak resident memory counts afresh from here.
bool resetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Sets `flag` after `ms` unless stopped first: a build that reads on without end fails the test
// instead of holding it.
class Watchdog {
 public:
  Watchdog(std::atomic<bool>& flag, int ms)
      : thread_([this, &flag, ms] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; }))
            flag.store(true);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

QByteArray randomBytes(int size) {
  QByteArray bytes(size, '\0');
  QRandomGenerator generator(20261215);
  for (char& byte : bytes) byte = static_cast<char>(generator.bounded(256));
  return bytes;
}

struct HostileCase {
  const char* name;
  TinyHttpServer::Resource resource;
  AudioError error;
  const char* logged;  // the line about the station, after its level and "Audio: "; %1 is the URL
  qint64 maxWallMs;
  // Header lines are bounded by time only: they are read and dropped, nothing is kept of them.
  bool bodyBounded = true;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// A dripping server sends a byte every quarter second: never quiet for the network time-out.
constexpr int kDripBytesPerSecond = 4;

// The stations' addresses end in ".mp3", so FFmpeg takes whatever comes for MP3 and looks for
// its frames: in zeros it finds none and keeps reading, holding what it read.
const HostileCase kHostileCases[] = {
    {"zeros", endless(QByteArray(64 * 1024, '\0')), AudioError::FileFormat,
     "Error   Audio: open of \"%1\" read its limit without finding audio; stopped", 4000},
    {"noise", endless(randomBytes(64 * 1024)), AudioError::FileFormat,
     "Message Audio: no decodable audio in \"%1\"", 4000},
    {"nothing after the headers", silentAfterHeaders(), AudioError::Timeout,
     "Error   Audio: open of \"%1\" ran out of time", 4000},
    {"header lines without end", endlessHeaders(0), AudioError::Timeout,
     "Error   Audio: open of \"%1\" ran out of time", 4000, false},
    {"header lines a byte at a time", endlessHeaders(kDripBytesPerSecond), AudioError::Timeout,
     "Error   Audio: open of \"%1\" ran out of time", 4000},
    // The headers are in at once; the body's open gets the time a file's open gets.
    {"body a byte at a time", endless(QByteArray(1024, '\0'), kDripBytesPerSecond), AudioError::Timeout,
     "Error   Audio: open of \"%1\" ran out of time", FfmpegDecoder::kOpenBudget.count() + 3000},
};

class HostileStation : public NoSoundDeviceTest, public ::testing::WithParamInterface<HostileCase> {
 protected:
  void SetUp() override {
    NoSoundDeviceTest::SetUp();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, kNetTimeoutMs);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetPlaylist, 1);
    Log::memory().clear();
  }
  void TearDown() override {
    NoSoundDeviceTest::TearDown();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 10000);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetPlaylist, 0);
    Log::memory().clear();
  }
};

}  // namespace

TEST_P(HostileStation, IsGivenUpInTimeWithAnErrorAndBoundedReadingThenTheNextPlays) {
  const HostileCase& c = GetParam();
  TinyHttpServer server;
  server.add("/station.mp3", c.resource);
  const QString url = server.url("/station.mp3");
  const int channelsBefore = AudioLibrary::liveChannelCount();
  const qint64 memoryBefore = statusBytes("VmRSS");
  ASSERT_TRUE(resetPeakMemory());
  std::atomic<bool> giveUp{false};
  QElapsedTimer wall;
  wall.start();
  AudioHandle station = 0;
  {
    Watchdog watchdog(giveUp, 30000);
    station = AudioLibrary::createUrlStream(url, 0, &giveUp);
  }
  const qint64 wallMs = wall.elapsed();
  EXPECT_FALSE(giveUp.load()) << "still reading after 30 s";
  EXPECT_EQ(station, 0u);
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(c.error));
  EXPECT_LE(wallMs, c.maxWallMs);
  if (c.bodyBounded) {
    EXPECT_LE(server.bytesSent("/station.mp3"), kMostBytesRead);
  }
  EXPECT_LE(statusBytes("VmHWM") - memoryBefore, kMostMemoryGrowth);
  EXPECT_EQ(AudioLibrary::liveChannelCount(), channelsBefore);
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral(" Main ") + QString::fromLatin1(c.logged).arg(url)))
      << qPrintable(log);

  // The next station plays.
  TinyHttpServer::Resource next;
  next.body = fixtures::makeMp3(3);
  server.add("/next.mp3", next);
  const AudioHandle nextStation = AudioLibrary::createUrlStream(server.url("/next.mp3"), 0);
  ASSERT_NE(nextStation, 0u) << AudioErrors::last();
  EXPECT_TRUE(AudioLibrary::play(nextStation));
  render(500.0);
  EXPECT_EQ(AudioLibrary::isActive(nextStation), ChannelState::Playing);
  AudioLibrary::freeChannel(nextStation);
}

INSTANTIATE_TEST_SUITE_P(Stations, HostileStation, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           QString name = QString::fromLatin1(info.param.name);
                           name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                        QStringLiteral("_"));
                           return name.toStdString();
                         });

// A station that sends real sound for longer and faster than an open may read: it plays on past
// the open's budget and past its time, and its titles still come.
TEST(HostileStationLimits, ARealStationReadsOnPastTheOpensBudgetAndTime) {
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.seconds = 2.0;
  tone.bitRate = 320000;
  const QString path = AudioFixtures::writeTone(folder.path(), "live", AudioFixtures::Format::Mp3, tone);
  ASSERT_FALSE(path.isEmpty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TinyHttpServer server;
  TinyHttpServer::Resource live = endless(file.readAll(), 4 * 1024 * 1024);
  live.metaInterval = 16000;
  live.titles = {"Live"};
  server.add("/live", live);

  FfmpegDecoder decoder;
  FfmpegDecoder::Options options;
  options.timeoutMs = kNetTimeoutMs;
  ASSERT_EQ(decoder.open(server.url("/live"), options), AudioError::Ok);
  const std::chrono::milliseconds readFor = FfmpegDecoder::kOpenBudget + std::chrono::seconds(1);
  constexpr qint64 kReadPast = 24 * 1024 * 1024;
  std::vector<float> frames(4096 * decoder.channels());
  QElapsedTimer wall;
  wall.start();
  int64_t decoded = 0;
  while ((wall.elapsed() < readFor.count() || server.bytesSent("/live") < kReadPast) &&
         wall.elapsed() < 60000) {
    const int got = decoder.read(frames.data(), 4096);
    ASSERT_GT(got, 0) << "the stream ended after " << server.bytesSent("/live") << " bytes, "
                      << wall.elapsed() << " ms";
    decoded += got;
  }
  EXPECT_GE(server.bytesSent("/live"), kReadPast);
  EXPECT_GE(wall.elapsed(), readFor.count());
  // 320 kbit/s is 40000 bytes a second; what went out, less what the sockets hold, was decoded.
  EXPECT_GE(decoded, (kReadPast - kSocketBytes) / 40000 * 44100);
  StreamTags tags;
  ASSERT_TRUE(decoder.takeTags(&tags));
  EXPECT_EQ(tags.meta, "StreamTitle='Live';");
}

// A playlist fetch of a server that drips or sends header lines without end ends at its deadline
// (the connection time-out and an open's time) with what came so far.
TEST(HostileStationLimits, APlaylistFetchEndsAtItsDeadline) {
  TinyHttpServer server;
  server.add("/drip.pls", endless("[playlist]\n", kDripBytesPerSecond));
  server.add("/headers.pls", endlessHeaders(0));
  const qint64 deadlineMs = kNetTimeoutMs + FfmpegDecoder::kOpenBudget.count();
  for (const char* path : {"/drip.pls", "/headers.pls"}) {
    SCOPED_TRACE(path);
    std::atomic<bool> giveUp{false};
    QElapsedTimer wall;
    wall.start();
    QByteArray bytes;
    {
      Watchdog watchdog(giveUp, 30000);
      bytes = FfmpegDecoder::fetch(server.url(path), kNetTimeoutMs, 256 * 1024, &giveUp);
    }
    EXPECT_FALSE(giveUp.load()) << "still reading after 30 s";
    EXPECT_GE(wall.elapsed(), deadlineMs - 200);
    EXPECT_LE(wall.elapsed(), deadlineMs + 2000);
    EXPECT_LT(bytes.size(), 256);
  }
}
