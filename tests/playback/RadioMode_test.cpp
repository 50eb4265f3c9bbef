// Radio mode in the real player on the "No sound" device, against a local HTTP server: stations
// connected on the radio thread and shown on the radio screen, titles, failures, a station that
// ends by itself, a second request while connecting, leaving radio mode while it connects, the
// song that gives way to the radio, the song or pick that takes over from it, and the tick that
// counts a station's time once the player is ready.

#include "playback/radio/RadioMode.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/playback/PlayControlFixture.h"
#include "tests/support/TinyHttpServer.h"

namespace {

constexpr int kTestNetworkMs = 1000;
constexpr int kMp3BytesPerSecond = 16000;

class RadioModeTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, kTestNetworkMs);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 1000);
    AudioFixtures::Tone tone;
    tone.seconds = 8.0;
    QFile file(AudioFixtures::writeTone(folder.path(), "radio", AudioFixtures::Format::Mp3, tone));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    sound = file.readAll();
    TinyHttpServer::Resource titled;
    titled.body = sound;
    titled.metaInterval = kMp3BytesPerSecond;
    titled.titles = {"A - B"};
    server.add("/titled.mp3", titled);
    TinyHttpServer::Resource plain;
    plain.body = sound;
    server.add("/plain.mp3", plain);
    TinyHttpServer::Resource silent;
    silent.neverAnswer = true;
    server.add("/silent.mp3", silent);
    panel().visible = true;
  }
  void TearDown() override {
    playback->Radio().Shutdown();
    PlayerTest::TearDown();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 10000);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 10000);
  }

  FakeRadioPanel& panel() { return screen.radioPanel; }
  RadioMode& radio() { return playback->Radio(); }
  QTreeWidgetItem* station(const QString& name, const QString& path) {
    return panel().addStation(QStringLiteral("Group"), name, path);
  }
  QString writeLocal(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    writeFileBytes(path, bytes);
    return path;
  }
  // The last bubble once the connection has answered (no longer the connecting screen).
  FakePlayerWindow::Hint answered() {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !screen.hints.isEmpty() && screen.hints.last().title != marked("Connecting to radio station..."); },
        5000));
    return screen.hints.isEmpty() ? FakePlayerWindow::Hint{} : screen.hints.last();
  }

  QByteArray sound;
  TinyHttpServer server;
};

TEST_F(RadioModeTest, AStationPlaysOnTheRadioScreenWithItsTitleOnTwoLines) {
  radio().PlayRadioNode(station(QStringLiteral("Titled"), server.url("/titled.mp3")));
  ASSERT_FALSE(screen.hints.isEmpty());
  EXPECT_EQ(screen.hints.first().title, marked("Connecting to radio station..."));
  const FakePlayerWindow::Hint shown = answered();
  EXPECT_EQ(shown.title, marked("Playing radio"));
  EXPECT_EQ(shown.text, QStringLiteral("A\nB"));
  EXPECT_EQ(shown.ms, RadioMode::kScreenMs);
  EXPECT_EQ(screen.hints.at(screen.hints.size() - 2).text, QStringLiteral("Titled")) << "the name first";
  EXPECT_TRUE(start->State().songPlaying);
  EXPECT_EQ(TPropertyStorage::ReadString("TMainForm", "PlayingRadio", ""), QStringLiteral("Titled"));
  output->takeCapture();
  advance(500.0);
  EXPECT_GT(peakOf(output->takeCapture()), 0.2);
  // The title the stream sends again and again is shown once.
  const qsizetype bubbles = screen.hints.size();
  advance(2000.0);
  QTest::qWait(50);
  EXPECT_EQ(screen.hints.size(), bubbles);
}

TEST_F(RadioModeTest, EachStationAnswersOnTheRadioScreen) {
  TinyHttpServer::Resource garbage;
  garbage.garbageBytes = 4096;
  server.add("/garbage.mp3", garbage);
  struct Case {
    const char* name;
    QString path;
    const char* title;
    QString text;
    bool playing;
  };
  const Case cases[] = {
      {"12. Jazz FM", writeLocal("jazz.pls", "[playlist]\nFile1=" + server.url("/plain.mp3").toUtf8() + "\n"),
       "Playing radio", QStringLiteral("Jazz FM"), true},
      {"Garbage", server.url("/garbage.mp3"), "Radio station",
       marked("Unable to connect to radio station. Try again!"), false},
      {"Junk list", writeLocal("junk.pls", QByteArray(3000, '\x7f')), "Radio station",
       marked("Unable to connect to radio station. Try again!"), false},
      {"Closed", TinyHttpServer::closedPortUrl("/radio.mp3"), "Radio station",
       marked("Unable to connect to radio station. Try again!"), false},
      {"No playlist", QStringLiteral("unknown"), "Error", marked("Radio station url not found! Not connecting..."),
       false},
  };
  // A picture beside a station's playlist shows on the radio screen; without one, none.
  const QString picture = writeLocal("jazz.jpg", "picture");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    radio().StopRadio(false);
    screen.hints.clear();
    radio().PlayRadioNode(station(QString::fromLatin1(c.name), c.path));
    const FakePlayerWindow::Hint shown = answered();
    EXPECT_EQ(shown.title, marked(QString::fromLatin1(c.title)));
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(start->State().songPlaying, c.playing);
    EXPECT_EQ(engine->IsRadioPlaying(), c.playing);
    EXPECT_EQ(shown.image, c.playing ? picture : QStringLiteral("0"));
  }
}

TEST_F(RadioModeTest, AStationThatStopsSendingSaysSo) {
  TinyHttpServer::Resource stalling;
  stalling.body = sound;
  stalling.stallAfterBytes = 2 * kMp3BytesPerSecond;
  server.add("/stalling.mp3", stalling);
  radio().PlayRadioNode(station(QStringLiteral("Stalling"), server.url("/stalling.mp3")));
  ASSERT_EQ(answered().title, marked("Playing radio"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        advance(100.0);
        return screen.hints.last().title == marked("Radio station");
      },
      8000));
  EXPECT_EQ(screen.hints.last().text, marked("Unable to connect to radio station. Try again!"));
  EXPECT_FALSE(start->State().songPlaying);
}

TEST_F(RadioModeTest, OneConnectionAtATimeAndAGivenUpOneKeepsNothing) {
  QTreeWidgetItem* silent = station(QStringLiteral("Silent"), server.url("/silent.mp3"));
  radio().PlayRadioNode(silent);
  radio().PlayRadioNode(station(QStringLiteral("Plain"), server.url("/plain.mp3")));
  EXPECT_EQ(screen.hints.last().title, marked("Already connecting!"));
  EXPECT_EQ(screen.hints.last().text, marked("Please wait..."));
  EXPECT_EQ(radio().CurrentRadioNode(), silent) << "the first goes on";

  // Leaving radio mode gives the connection up at once; the next station is the only one playing.
  const auto left = std::chrono::steady_clock::now();
  radio().StopRadio(true);
  EXPECT_FALSE(panel().visible);
  panel().visible = true;
  screen.hints.clear();
  radio().PlayRadioNode(station(QStringLiteral("Second"), server.url("/plain.mp3")));
  EXPECT_LT(std::chrono::steady_clock::now() - left, std::chrono::milliseconds(kTestNetworkMs / 2));
  const FakePlayerWindow::Hint shown = answered();
  EXPECT_EQ(shown.title, marked("Playing radio"));
  EXPECT_EQ(shown.text, QStringLiteral("Second"));
  EXPECT_TRUE(engine->IsRadioPlaying());
  EXPECT_EQ(AudioLibrary::liveChannelCount() > 0, true);
}

TEST_F(RadioModeTest, EnteringRadioModeEndsTheSongAndConnectsTheStationPlayedLast) {
  panel().visible = false;
  station(QStringLiteral("Remembered"), server.url("/plain.mp3"));
  TPropertyStorage::WriteString("TMainForm", "PlayingRadio", "Remembered");
  ASSERT_GT(engine->PlaySong(writeSong("song.wav", 8.0, 0.5, 0.5), kFlat, 0), 0);
  start->State().songPlaying = true;
  start->State().remainingSeconds = 8;
  radio().radioButtonClick();
  EXPECT_TRUE(panel().visible);
  EXPECT_EQ(panel().toggleChecks, 1);
  EXPECT_EQ(access.prompts, 0) << "the song ends without a password prompt of its own";
  EXPECT_FALSE(engine->GetMainStream() != 0 && engine->GetFadeOutStream() == 0) << "the song fades out";
  EXPECT_EQ(panel().parks, 1);
  EXPECT_EQ(screen.pauseCaption, marked("Mute"));
  EXPECT_EQ(answered().title, marked("Playing radio"));
  EXPECT_TRUE(ticks.secondTimerOn);

  // A station no longer in the tree: nothing connects, nothing is said.
  radio().radioButtonClick();
  EXPECT_FALSE(panel().visible);
  TPropertyStorage::WriteString("TMainForm", "PlayingRadio", "Gone");
  screen.hints.clear();
  radio().radioButtonClick();
  EXPECT_TRUE(panel().visible);
  EXPECT_TRUE(screen.hints.isEmpty());
  EXPECT_FALSE(engine->IsRadioPlaying());
}

// Threads and open descriptors of this process, from /proc.
int procEntries(const char* folder) {
  return int(QDir(QString::fromLatin1(folder))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                 .size());
}

// A venue's radio hour, over and over: a station plays, then a song takes over. What the station
// held (its radio thread, its socket, the audio library's stream) goes back each time, so a week of
// stations leaves the player as one did.
TEST_F(RadioModeTest, StationsThatComeAndGoLeaveNoThreadsOrDescriptorsBehind) {
  QTreeWidgetItem* node = station(QStringLiteral("Plain"), server.url("/plain.mp3"));
  const TSongPtr song = LoopTestSong(QStringLiteral("Song"), writeSong("song.wav", 3.0, 0.5, 0.5), 3);
  int threads = 0;
  int descriptors = 0;
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    screen.hints.clear();
    panel().visible = true;
    radio().PlayRadioNode(node);
    ASSERT_EQ(answered().title, marked("Playing radio"));
    start->handleNormalSong(song);
    ASSERT_FALSE(engine->IsRadioPlaying());
    if (round == 0) {
      // The first round starts what lives on (the audio library's own threads): its level counts.
      QTest::qWait(200);
      threads = procEntries("/proc/self/task");
      descriptors = procEntries("/proc/self/fd");
    }
  }
  // A station's thread and socket end a moment after it stops: wait for them, with a deadline.
  EXPECT_TRUE(QTest::qWaitFor([&] { return procEntries("/proc/self/task") <= threads; }, 10000))
      << procEntries("/proc/self/task") << " threads after " << kRounds << " stations, " << threads
      << " after one";
  EXPECT_TRUE(QTest::qWaitFor([&] { return procEntries("/proc/self/fd") <= descriptors; }, 10000))
      << procEntries("/proc/self/fd") << " descriptors after " << kRounds << " stations, " << descriptors
      << " after one";
}

// --- What takes over from a station, and what the tick counts --------------------------------------

struct TakeOverCase {
  const char* name;
  // Starts a song as the play loop does, or picks one as a guest does.
  bool guestPicks;
  bool panelStays;
};

void PrintTo(const TakeOverCase& c, std::ostream* out) { *out << c.name; }

class RadioTakeOver : public RadioModeTest, public ::testing::WithParamInterface<TakeOverCase> {};

TEST_P(RadioTakeOver, TheStationStopsAndRadioModeForgetsIt) {
  const TakeOverCase& c = GetParam();
  QTreeWidgetItem* node = station(QStringLiteral("Plain"), server.url("/plain.mp3"));
  radio().PlayRadioNode(node);
  ASSERT_EQ(answered().title, marked("Playing radio"));
  ASSERT_TRUE(engine->IsRadioPlaying());
  ASSERT_EQ(radio().CurrentRadioNode(), node);
  const TSongPtr song = LoopTestSong(QStringLiteral("Song"), writeSong("song.wav", 3.0, 0.5, 0.5), 3);

  if (c.guestPicks)
    admission->QuivSongControlItemSelected(nullptr, song, true);
  else
    start->handleNormalSong(song);

  EXPECT_FALSE(engine->IsRadioPlaying());
  EXPECT_EQ(radio().CurrentRadioNode(), nullptr);
  EXPECT_EQ(panel().visible, c.panelStays);
  if (!c.panelStays) EXPECT_EQ(screen.pauseCaption, marked("Pause")) << "radio mode is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, RadioTakeOver,
                         ::testing::Values(TakeOverCase{"ASongStarts", false, true},
                                           TakeOverCase{"AGuestPicks", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadinessCase {
  const char* name;
  int importState;
  bool counted;
};

void PrintTo(const ReadinessCase& c, std::ostream* out) { *out << c.name; }

class RadioReadiness : public RadioModeTest, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(RadioReadiness, TheTickCountsAPlayingStationOnlyOnceThePlayerIsReady) {
  const ReadinessCase& c = GetParam();
  radio().PlayRadioNode(station(QStringLiteral("Plain"), server.url("/plain.mp3")));
  ASSERT_EQ(answered().title, marked("Playing radio"));
  importState.SetImportState(c.importState);
  start->State().currentDuration = 7;
  start->SetRemainingTime(5);
  screen.radioShown = true;

  const bool songStepsFollow = loop->HandleRadioTick();

  EXPECT_FALSE(songStepsFollow) << "the radio panel shows: no song is taken either way";
  EXPECT_EQ(start->State().currentDuration, c.counted ? 8 : 7);
  EXPECT_EQ(start->SecondsLeft(), c.counted ? 0 : 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadioReadiness,
                         ::testing::Values(ReadinessCase{"Importing", ImportState::kImporting, false},
                                           ReadinessCase{"ImportDone", ImportState::kImportDone, false},
                                           ReadinessCase{"Ready", ImportState::kApplicationReady, true},
                                           ReadinessCase{"RefreshAll", ImportState::kRefreshAll, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
