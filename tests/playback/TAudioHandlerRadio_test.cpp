// Internet radio through the engine on the "No sound" device, against a local HTTP server: which
// opener takes each kind of station, what fails and what is left behind, titles and tags, pause,
// and stations that end by themselves.

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <thread>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/RecordingEngineHost.h"
#include "tests/support/TinyHttpServer.h"

namespace {

// Network time-out in milliseconds. It is kept short because the connection test waits on a server
// that never answers, and that test derives its time limits from it.
constexpr int kTestNetworkMs = 1000;
// 128 kbit/s MP3: bytes of a second of sound.
constexpr int kMp3BytesPerSecond = 16000;

// The engine calls this from a thread other than the test's, hence the atomics. The last calling
// thread is stored so that a test can check just that.
class CountingListener : public RadioMetadataListener {
 public:
  void RadioMetadataChanged() override {
    changes.fetch_add(1);
    thread.store(QThread::currentThread());
  }
  std::atomic<int> changes{0};
  std::atomic<QThread*> thread{nullptr};
};

// The fixed seed gives the same bytes on each run, so the openers face the same noise every time.
// The generator starts afresh per call, which makes a shorter result the beginning of a longer
// one.
QByteArray randomBytes(int count) {
  QByteArray bytes(count, Qt::Uninitialized);
  QRandomGenerator generator(20261214);
  for (char& byte : bytes) byte = static_cast<char>(generator.bounded(256));
  return bytes;
}

// Splits a block of null-terminated strings. The closing nulls yield empty pieces, which are
// dropped: "a\0b\0\0" becomes "a" and "b", and an empty block gives an empty list.
QList<QByteArray> entriesOf(const QByteArray& list) {
  QList<QByteArray> entries;
  for (const QByteArray& entry : list.split('\0'))
    if (!entry.isEmpty()) entries << entry;
  return entries;
}

class EngineRadio : public AudioEngineTest {
 protected:
  // The base set-up comes first, since SetHost needs the engine. The log is cleared last so that
  // tests start without lines from the set-up.
  void SetUp() override {
    AudioEngineTest::SetUp();
    engine->SetHost(host);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, kTestNetworkMs);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 1000);
    Log::memory().clear();
  }
  // The closing flag is process-wide and is cleared even when a test stopped halfway through; left
  // set, it would cut short the radio connections of later tests. The two network options are
  // given larger values again after the short ones used here.
  void TearDown() override {
    ApplicationClosing.store(false);
    AudioEngineTest::TearDown();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 10000);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 10000);
  }

  QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }
  QByteArray mp3(double seconds, const QString& name = QStringLiteral("radio")) {
    AudioFixtures::Tone tone;
    tone.seconds = seconds;
    return fileBytes(AudioFixtures::writeTone(folder.path(), name, AudioFixtures::Format::Mp3, tone));
  }
  TinyHttpServer::Resource station(const QByteArray& body) {
    TinyHttpServer::Resource resource;
    resource.body = body;
    return resource;
  }
  QString writeLocal(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    writeFileBytes(path, bytes);
    return path;
  }
  static QByteArray playlistNaming(const QString& url) {
    return "[playlist]\nNumberOfEntries=1\nFile1=" + url.toUtf8() + "\n";
  }
  // Waits (real time) while the virtual clock runs on, until the condition holds.
  template <typename Condition>
  bool playUntil(Condition condition, int realMs = 5000) {
    // The deadline is in real time because the server and the callbacks work on real threads. Each
    // turn moves the audio clock 100 ms and sleeps 10 ms, so the default 5 s can cover up to about
    // 50 s of sound. A condition that already holds returns at once, without advancing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      advance(100.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // C++ destroys these before the members of the base fixture, so nothing that runs on after
  // TearDown may still call the host or the listener.
  RecordingEngineHost host;
  CountingListener listener;
  TinyHttpServer server;
};

TEST_F(EngineRadio, EachKindOfStationOpensThroughItsOwnOpenerAndFailuresLeaveNothing) {
  server.add("/radio.mp3", station(mp3(4.0)));
  TinyHttpServer::Resource servedList = station(playlistNaming(server.url("/radio.mp3")));
  servedList.contentType = "audio/x-scpls";
  server.add("/radio.pls", servedList);
  server.add("/noise.mp3", station(randomBytes(64 * 1024)));
  TinyHttpServer::Resource noiseList = station(randomBytes(4096));
  noiseList.contentType = "audio/x-scpls";
  server.add("/noise.pls", noiseList);
  AudioFixtures::Tone tone;
  const QString wma = AudioFixtures::writeTone(folder.path(), "station", AudioFixtures::Format::Wma, tone);
  ASSERT_FALSE(wma.isEmpty());

  struct Case {
    const char* name;
    QString url;
    // The openers expected to log an error. They are tried in the order URL, WMA, File, and the
    // one that succeeds is not listed.
    QStringList failedOpeners;
    bool plays;
  };
  const QStringList none;
  const QStringList all = {"URL", "WMA", "File"};
  // The local playlist fails with URL and WMA and is opened by File. The Windows Media file fails
  // with URL alone; as File logs no error either, WMA must have taken it. The rows that do not
  // play expect an error from all three.
  const Case cases[] = {
      {"stream", server.url("/radio.mp3"), none, true},
      {"served playlist", server.url("/radio.pls"), none, true},
      {"local playlist", writeLocal("local.pls", playlistNaming(server.url("/radio.mp3"))), {"URL", "WMA"}, true},
      {"local Windows Media file", wma, {"URL"}, true},
      {"random bytes after 200 OK", server.url("/noise.mp3"), all, false},
      {"playlist of random bytes", server.url("/noise.pls"), all, false},
      {"playlist naming a closed port",
       writeLocal("closed.pls", playlistNaming(TinyHttpServer::closedPortUrl("/radio.mp3"))), all, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    const int channelsBefore = AudioLibrary::liveChannelCount();
    engine->PlayRadio(c.url, kFlat, listener);
    // PlayRadio works through its openers before it returns, so the log is complete at this point.
    const QString log = Log::memory().toText();
    const qsizetype created = log.indexOf(QStringLiteral("PlayRadio: stream created: "));
    for (const QString& opener : {QStringLiteral("URL"), QStringLiteral("WMA"), QStringLiteral("File")}) {
      // indexOf gives -1 for a line that is absent, so >= 0 means that this opener was tried and
      // failed.
      const qsizetype line = log.indexOf(QStringLiteral("Error starting radio: ") + opener + " - Error <");
      EXPECT_EQ(line >= 0, c.failedOpeners.contains(opener)) << opener.toStdString();
      if (line >= 0 && created >= 0) {
        // A failure logged after the stream was created would mean that openers were still being
        // tried after one had succeeded.
        EXPECT_LT(line, created);
      }
    }
    EXPECT_EQ(created >= 0, c.plays);
    EXPECT_EQ(engine->IsRadioPlaying(), c.plays);
    // Drops sound from before this station, so the peak below belongs to it alone.
    output->takeCapture();
    advance(500.0);
    const double peak = peakOf(output->takeCapture());
    if (c.plays) {
      EXPECT_GT(peak, 0.2);
      engine->StopRadio();
      EXPECT_FALSE(engine->IsRadioPlaying());
    } else {
      EXPECT_EQ(peak, 0.0);
    }
    // Callbacks run on another thread; the channels are counted once those have finished. The
    // count must be back at its old value for failed stations as well as stopped ones.
    AudioLibrary::waitForSyncs();
    EXPECT_EQ(AudioLibrary::liveChannelCount(), channelsBefore);
  }
  EXPECT_EQ(host.radioEnds(), 0) << "stations stopped by StopRadio are not reported";
}

TEST_F(EngineRadio, AConnectionHoldsOnlyTheRadioThreadAndEndsWhenClosingOrGivenUp) {
  // Takes the connection but sends nothing, so PlayRadio stays blocked until the time-out or until
  // it is given up.
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server.add("/silent.mp3", silent);
  for (const bool closing : {true, false}) {
    SCOPED_TRACE(closing ? "the player closes" : "the connection is given up");
    Log::memory().clear();
    std::atomic<bool> givenUp{false};
    const auto started = std::chrono::steady_clock::now();
    std::thread radio([&] { engine->PlayRadio(server.url("/silent.mp3"), kFlat, listener, &givenUp); });
    // Gives the radio thread time to be inside the connection before the engine is questioned.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The connection blocks the radio thread only: the engine answers the UI thread meanwhile. A
    // UI thread held behind the connection would wait out the rest of its time-out (800 ms and
    // more); half the time-out leaves a busy machine room and still tells the two apart.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(engine->IsRadioPlaying());
    EXPECT_GT(engine->PlaySong(writeSong("meanwhile.wav", 1.0, 0.5, 0.5), kFlat, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(kTestNetworkMs / 2));
    (closing ? ApplicationClosing : givenUp).store(true);
    // Joined before the log is read, and before givenUp and the other locals used by the thread go
    // out of scope.
    radio.join();
    // Cleared before the second round, which must end through givenUp and not through this flag.
    ApplicationClosing.store(false);
    const auto took = std::chrono::steady_clock::now() - started;
    // Closing ends the attempts after the time-out; giving up ends the connection itself.
    EXPECT_LT(took, std::chrono::milliseconds(closing ? kTestNetworkMs + 1500 : 1000));
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(QStringLiteral("PlayRadio: ") + server.url("/silent.mp3")));
    // After either signal the remaining openers must not be tried; trying them would add their own
    // waits.
    EXPECT_FALSE(log.contains(QStringLiteral("Error starting radio: WMA")));
    EXPECT_FALSE(log.contains(QStringLiteral("Error starting radio: File")));
    EXPECT_FALSE(engine->IsRadioPlaying());
    // Ends the song started meanwhile, so that it does not run into the next round.
    engine->StopAll();
  }
}

TEST_F(EngineRadio, AConnectionGivenUpBeforeItOpensKeepsNoStation) {
  server.add("/radio.mp3", station(mp3(3.0)));
  // Given up before it opened: nothing is opened, stored or left.
  std::atomic<bool> givenUp{true};
  const int channelsBefore = AudioLibrary::liveChannelCount();
  engine->PlayRadio(server.url("/radio.mp3"), kFlat, listener, &givenUp);
  AudioLibrary::waitForSyncs();
  EXPECT_FALSE(engine->IsRadioPlaying());
  EXPECT_EQ(AudioLibrary::liveChannelCount(), channelsBefore);
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("PlayRadio: stream created")));
}

TEST_F(EngineRadio, TitlesTagsAndPauseOfAPlayingStation) {
  TinyHttpServer::Resource titled = station(mp3(6.0));
  // One title block follows each second of sound. The first title is already there when PlayRadio
  // returns, the second repeats it and the third differs, so the listener must hear of exactly one
  // change.
  titled.metaInterval = kMp3BytesPerSecond;
  titled.titles = {"A - B", "A - B", "C - D"};
  server.add("/titled.mp3", titled);
  engine->PlayRadio(server.url("/titled.mp3"), kFlat, listener);
  ASSERT_TRUE(engine->IsRadioPlaying());
  EXPECT_EQ(engine->GetRadioMetaTag(), QByteArray("StreamTitle='A - B';"));
  EXPECT_TRUE(entriesOf(engine->GetRadioIcyTags()).contains("icy-name: Test Radio"));

  ASSERT_TRUE(playUntil([&] { return listener.changes.load() > 0; }));
  // Another second of sound gives a surplus report the chance to show up before the count is
  // checked.
  advance(1000.0);
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(listener.changes.load(), 1);
  EXPECT_NE(listener.thread.load(), QThread::currentThread());
  EXPECT_EQ(engine->GetRadioMetaTag(), QByteArray("StreamTitle='C - D';"));

  // Pause mutes the station (it stays connected); resume gives its level back.
  output->takeCapture();
  // A level measured before the pause; the level after resuming is compared with it, not with a
  // fixed value.
  advance(200.0);
  const double playing = peakOf(output->takeCapture());
  ASSERT_GT(playing, 0.2);
  ASSERT_TRUE(engine->PauseAudio());
  advance(200.0);
  EXPECT_EQ(peakOf(output->takeCapture()), 0.0);
  EXPECT_TRUE(engine->IsRadioPlaying());
  ASSERT_TRUE(engine->ResumeAudio());
  advance(200.0);
  EXPECT_NEAR(peakOf(output->takeCapture()), playing, 0.02);

  // Stopping must also clear the tags, or the last station's title would still be read with
  // nothing playing.
  engine->StopRadio();
  EXPECT_TRUE(engine->GetRadioMetaTag().isEmpty());
  EXPECT_TRUE(engine->GetRadioIcyTags().isEmpty());
  EXPECT_TRUE(engine->GetRadioOggTags().isEmpty());
}

TEST_F(EngineRadio, OggCommentsOfAStationAreRead) {
  AudioFixtures::Tone tone;
  tone.tags = {{"ARTIST", "Zefra"}, {"TITLE", "Gold"}};
  const QString ogg = AudioFixtures::writeTone(folder.path(), "station", AudioFixtures::Format::Ogg, tone);
  TinyHttpServer::Resource resource = station(fileBytes(ogg));
  resource.contentType = "application/ogg";
  server.add("/station.ogg", resource);
  engine->PlayRadio(server.url("/station.ogg"), kFlat, listener);
  ASSERT_TRUE(engine->IsRadioPlaying());
  QStringList comments;
  // Compared in upper case, so the check does not depend on how the field names are written in the
  // file.
  for (const QByteArray& entry : entriesOf(engine->GetRadioOggTags())) comments << QString::fromUtf8(entry).toUpper();
  EXPECT_TRUE(comments.contains("ARTIST=ZEFRA")) << comments.join(", ").toStdString();
  EXPECT_TRUE(comments.contains("TITLE=GOLD")) << comments.join(", ").toStdString();
}

TEST_F(EngineRadio, AStationThatEndsByItselfIsReportedOnce) {
  struct Case {
    const char* name;
    // Byte counts after which the server hangs up or falls silent; -1 switches that behaviour off.
    qsizetype closeAfter;
    qsizetype stallAfter;
  };
  const QByteArray sound = mp3(10.0);
  // 3 x 16000 = 48000 bytes of a ten-second file, enough to prove that the station sounds before
  // it breaks off.
  const qsizetype threeSeconds = 3 * kMp3BytesPerSecond;
  for (const Case& c : {Case{"server closes", threeSeconds, -1}, Case{"server stalls", -1, threeSeconds}}) {
    SCOPED_TRACE(c.name);
    // A fresh host per round starts its count of ends at zero.
    RecordingEngineHost caseHost;
    engine->SetHost(caseHost);
    TinyHttpServer::Resource resource = station(sound);
    resource.closeAfterBytes = c.closeAfter;
    resource.stallAfterBytes = c.stallAfter;
    const std::string path = std::string("/") + (c.closeAfter > 0 ? "closing" : "stalling") + ".mp3";
    server.add(path, resource);
    engine->PlayRadio(server.url(path), kFlat, listener);
    ASSERT_TRUE(engine->IsRadioPlaying());
    output->takeCapture();
    advance(1000.0);
    // Shows that the station really played, so the end reported below is not a failed start.
    EXPECT_GT(peakOf(output->takeCapture()), 0.2);
    ASSERT_TRUE(playUntil([&] { return !engine->IsRadioPlaying(); }));
    AudioLibrary::waitForSyncs();
    EXPECT_EQ(caseHost.radioEnds(), 1);
    EXPECT_NE(caseHost.lastEndThread(), QThread::currentThread());
    // The station has already ended by itself; stopping it now must not report a second end, so
    // the count is checked again afterwards.
    engine->StopRadio();
    engine->StopAll();
    AudioLibrary::waitForSyncs();
    EXPECT_EQ(caseHost.radioEnds(), 1);
    // caseHost is destroyed at the end of this round, so the engine is given back the fixture's
    // host before that.
    engine->SetHost(host);
  }
}

}  // namespace
