// The song admission on a real master queue: the four checks with their hints, the pick's path
// into the pending list, the guard against a nested pick, and, on the "No sound" device, the paid
// pick that cuts the player's own song as heard in the captured output.

#include "playback/SongAdmission.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "playback/PlayLoop.h"
#include "playback/SongStart.h"
#include "tests/playback/PlayControlFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The captions of the options these tests switch; each fixture below builds its option model from
// this one list.
const QStringList kOptions{OptionCaption::kShowQueueInformationWhenSelectingSongs,
                           OptionCaption::kAllowDuplicatesInQueue, OptionCaption::kEnableCreditMode,
                           OptionCaption::kFadeBetweenSongs};

// Every shown text is marked by the fixture's translator, so an untranslated one shows.
QString mark(const QString& text) { return QStringLiteral("<<") + text + QStringLiteral(">>"); }

// Fixture for picks judged by the queue, the hints and the log, without listening to the output.
// It counts stops and radio exits through the screen's fakes and can run a test's own code in the
// middle of a pick.
class SongAdmissionTest : public PlayerTest {
 protected:
  // The base fixture is set up first, and the option model exists before a test sets its first
  // option.
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(kOptions);
    // The captions pass through unchanged, unlike the hints, which come back wrapped by the
    // marking translator.
    options->TranslateRows([](const QString& text) { return text; });
    // Radio mode's stop, the first thing a pick does, asks the panel first.
    screen.radioPanel.duringVisibilityCheck = &pickStep;
  }

  // A song with a file of its own (the file exists unless told).
  TSongPtr song(const QString& name, bool chosenByPlayer = false, bool withFile = true) {
    // The path follows from the name and the folder, so two songs made with the same name share a
    // path. The Queued case relies on this.
    TSongPtr s = queuetest::makeSong(name, 100, QStringLiteral("Pop"), music.path());
    if (withFile) writeFileBytes(s->GetFileName(), "x");
    s->SetRandomSong(chosenByPlayer);
    return s;
  }

  bool isPending(const TSongPtr& s) { return queue->PendingSongs().contains(s); }

  // The sounding song was stopped: the play loop's stop parks the karaoke window.
  int stops() const { return screen.karaokeParks; }
  // Each pick leaves the radio: radio mode's stop asks the panel whether it shows.
  int radioStops() const { return screen.radioPanel.visibilityChecks; }

  // Each test has its own folder; it is removed with the files in it when the fixture goes.
  QTemporaryDir music;
  std::unique_ptr<TOptionListModel> options;
  // Runs while the pick is being handled, which lets a test start a second pick from inside the
  // first or make the first one throw.
  std::function<void()> duringPick;
  // Runs duringPick, when a test set one, as radio mode's stop asks the panel.
  struct PickStep : TestStep {
    explicit PickStep(SongAdmissionTest& test) : test(test) {}
    void Run() override {
      // Calling an empty std::function throws, so the step checks first and does nothing by
      // default.
      if (test.duringPick) test.duringPick();
    }
    // A reference to the fixture and not a copy of the function, so a test can change duringPick
    // between two picks.
    SongAdmissionTest& test;
  } pickStep{*this};
};

// How the chosen song stands to the queue and the disk when the pick comes. Streamed and Missing
// both lack a file, but only Missing is refused for it.
enum class Pick { New, Queued, Playing, Streamed, Missing };

// One row of the admission table: the state before the pick, the song picked and the outcome. Rows
// are filled by position, so a new field must be added at the same place in each of them.
struct AdmissionCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // The limit on the queue; 0 means none, as the row with 200 queued songs shows.
  int queueSize;
  int queued;          // admitted before the pick
  int pending;         // waiting for their scan before the pick
  int timeoutSetting;  // [Queue] "Show queue information timeout"; 0: not set
  // Read for Pick::New only; the other kinds make their song without it.
  bool chosenByPlayer;
  bool information;
  bool duplicates;
  Pick pick;
  bool admitted;
  // The bubble the queue is asked for last: the song bubble when songNumber > 0, else a general
  // one with this title and text ("" for none); the missing-file text ends with the path.
  int songNumber;
  const char* title;
  const char* text;
  // Compared only when a bubble is expected. Rows without one expect -1 from the view, whatever
  // stands here.
  int ms;
};

// GoogleTest finds this by its parameter type and prints the name in messages instead of the raw
// bytes of the struct.
void PrintTo(const AdmissionCase& c, std::ostream* out) { *out << c.name; }

class SongAdmissionTable : public SongAdmissionTest, public ::testing::WithParamInterface<AdmissionCase> {};

// Builds the row's state, makes one pick and checks the queue, the log and the last hint. The
// limit counts queued and pending songs together: 4 + 1 meets a limit of 5 and the pick is
// refused, while 3 + 1 leaves room and the pick becomes number 5.
TEST_P(SongAdmissionTable, ChecksInOrderWithTheirHints) {
  const AdmissionCase& c = GetParam();
  queueSize.SetValue(c.queueSize);
  // Written only when the row gives a value, so the other rows see the default of 10000 ms and not
  // a stored 0.
  if (c.timeoutSetting)
    TPropertyStorage::WriteInteger(QStringLiteral("Queue"), QStringLiteral("Show queue information timeout"),
                                   c.timeoutSetting);
  OptionFlags::setProperty(OptionCaption::kShowQueueInformationWhenSelectingSongs, c.information, true);
  OptionFlags::setProperty(OptionCaption::kAllowDuplicatesInQueue, c.duplicates, true);
  QList<TSongPtr> queued;
  for (int i = 0; i < c.queued; ++i) queued << song(QStringLiteral("q%1").arg(i));
  admit(queued);
  // These songs don't pass through the admission under test, so the radio is still left exactly
  // once, by the measured pick. Their names differ from the queued ones, which keeps them from
  // counting as duplicates.
  for (int i = 0; i < c.pending; ++i) pick({song(QStringLiteral("p%1").arg(i))});
  TSongPtr playing = song(QStringLiteral("playing"));
  // Makes the song current without running the play loop.
  start->StoreCurrentSong(playing);

  TSongPtr chosen;
  switch (c.pick) {
    case Pick::New:
      chosen = song(QStringLiteral("new"), c.chosenByPlayer);
      break;
    // Needs at least one queued song, since it repeats the name of the first one.
    case Pick::Queued:
      // Another object for the same file: the queue knows a song by its path.
      chosen = queuetest::makeSong(QStringLiteral("q0"), 100, QStringLiteral("Pop"), music.path());
      break;
    // The very object stored as the current song.
    case Pick::Playing:
      chosen = playing;
      break;
    // The path names no file on disk, yet the song is admitted: the missing-file check must let
    // streamed songs through.
    case Pick::Streamed:
      chosen = queuetest::makeSong(QStringLiteral("track"), 100, QStringLiteral("Spotify"),
                                   QStringLiteral("spotify:"));
      break;
    case Pick::Missing:
      chosen = song(QStringLiteral("gone"), false, false);
      break;
  }
  // Taken after the preparation, so that the difference below comes from this pick alone.
  const int countBefore = queue->GetQueueCount();
  // Drops what the preparation logged; the refusal text found below must come from this pick.
  Log::memory().clear();

  admission->QuivSongControlItemSelected(nullptr, chosen, true);

  EXPECT_EQ(isPending(chosen), c.admitted);
  // The count includes pending songs, so an admitted pick raises it before any scan has run.
  EXPECT_EQ(queue->GetQueueCount(), countBefore + (c.admitted ? 1 : 0));
  EXPECT_EQ(radioStops(), 1) << "a pick leaves the radio";
  EXPECT_EQ(stops(), 0);
  EXPECT_FALSE(admission->PickInProgress());
  // A missing file is turned down with its own hint and without the general refusal line in the
  // log.
  const bool refused = !c.admitted && c.pick != Pick::Missing;
  EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("Not allowed to add song to queue!")), refused);

  const QueueHint& hint = view->DeferredHint();
  if (c.songNumber > 0) {
    EXPECT_TRUE(hint.songBubble);
    // Only the words are translated; the number is added after them, as in "<<Added as number>>
    // 5".
    EXPECT_EQ(hint.title, mark(QStringLiteral("Added as number")) + QStringLiteral(" %1").arg(c.songNumber));
    EXPECT_EQ(hint.song, chosen);
    EXPECT_EQ(hint.ms, c.ms);
  } else if (*c.title) {
    EXPECT_FALSE(hint.songBubble);
    EXPECT_EQ(hint.title, mark(QString::fromUtf8(c.title)));
    QString text = mark(QString::fromUtf8(c.text));
    // The path stands outside the marks because it is not translated.
    if (c.pick == Pick::Missing) text += QLatin1Char(' ') + chosen->GetFileName();
    EXPECT_EQ(hint.text, text);
    EXPECT_EQ(hint.image, QStringLiteral("0"));
    EXPECT_EQ(hint.ms, c.ms);
  } else {
    EXPECT_EQ(hint.ms, -1) << "no bubble asked for: " << hint.title.toStdString();
  }
}

// Neighbouring rows mostly differ in one setting, to show what that setting decides. Turning the
// information option off silences the hints for a queued or playing song and the number bubble,
// but not "Queue full!". A player's song passes a full queue without a bubble. With duplicates
// allowed the playing song can be picked again and becomes number 1, because the song now playing
// is not counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongAdmissionTable,
    ::testing::Values(
        AdmissionCase{"QueueFull", 5, 4, 1, 0, false, true, false, Pick::New, false, 0, "Queue full!",
                      "Please try again when the playing song has finished...", 10000},
        AdmissionCase{"QueueFullInformationOff", 5, 4, 1, 0, false, false, false, Pick::New, false, 0,
                      "Queue full!", "Please try again when the playing song has finished...", 10000},
        AdmissionCase{"QueueFullTimeoutFromSettings", 5, 5, 0, 2500, false, true, false, Pick::New, false, 0,
                      "Queue full!", "Please try again when the playing song has finished...", 2500},
        AdmissionCase{"QueueFullPlayersSong", 5, 4, 1, 0, true, true, false, Pick::New, true, 0, "", "", 0},
        AdmissionCase{"BelowTheLimit", 5, 3, 1, 0, false, true, false, Pick::New, true, 5, "", "", 10000},
        AdmissionCase{"NoLimit", 0, 200, 0, 0, false, true, false, Pick::New, true, 201, "", "", 10000},
        AdmissionCase{"TwoQueued", 0, 2, 0, 0, false, true, false, Pick::New, true, 3, "", "", 10000},
        AdmissionCase{"NumberCountsPending", 0, 1, 2, 0, false, true, false, Pick::New, true, 4, "", "",
                      10000},
        AdmissionCase{"InformationOffNoNumber", 0, 2, 0, 0, false, false, false, Pick::New, true, 0, "", "",
                      0},
        AdmissionCase{"QueuedAgainInformationOff", 0, 2, 0, 0, false, false, false, Pick::Queued, false, 0,
                      "", "", 0},
        AdmissionCase{"QueuedAgain", 0, 2, 0, 0, false, true, false, Pick::Queued, false, 0,
                      "Queue information!", "Song already in the queue...", 10000},
        AdmissionCase{"QueuedAgainDuplicatesOn", 0, 2, 0, 0, false, true, true, Pick::Queued, true, 3, "", "",
                      10000},
        AdmissionCase{"Playing", 0, 0, 0, 0, false, true, false, Pick::Playing, false, 0,
                      "Song already playing!", "Please try again when it has finished.", 10000},
        AdmissionCase{"PlayingInformationOff", 0, 0, 0, 0, false, false, false, Pick::Playing, false, 0, "",
                      "", 0},
        AdmissionCase{"PlayingDuplicatesOn", 0, 0, 0, 0, false, true, true, Pick::Playing, true, 1, "", "",
                      10000},
        AdmissionCase{"StreamedWithoutFile", 0, 0, 0, 0, false, false, false, Pick::Streamed, true, 0, "", "",
                      0},
        AdmissionCase{"MissingFile", 0, 0, 0, 0, false, false, false, Pick::Missing, false, 0,
                      "Error occured!", "Song not found! Path:", 1000000001}),
    [](const auto& info) { return std::string(info.param.name); });

// The second pick is made from inside the first, at the moment the radio panel is asked. It must
// return before touching the radio or the queue, and it is not kept for later.
TEST_F(SongAdmissionTest, APickArrivingWhileOneIsHandledDoesNothing) {
  TSongPtr first = song(QStringLiteral("first"));
  TSongPtr nested = song(QStringLiteral("nested"));
  bool inProgressInside = false;
  int nestedCalls = 0;
  duringPick = [&] {
    // If the guard failed, the nested pick would run this function again. The counter ends that
    // after one round, so the test fails by its checks and not by endless recursion.
    if (nestedCalls++ > 0) return;
    inProgressInside = admission->PickInProgress();
    admission->QuivSongControlItemSelected(nullptr, nested, true);
  };
  admission->QuivSongControlItemSelected(nullptr, first, true);
  EXPECT_TRUE(inProgressInside);
  EXPECT_EQ(queue->PendingSongs(), QList<TSongPtr>{first});
  EXPECT_EQ(radioStops(), 1) << "the nested pick did not even leave the radio";

  // The function must not start another nested pick below, and it holds references to locals of
  // this test.
  duringPick = nullptr;
  admission->QuivSongControlItemSelected(nullptr, nested, true);
  EXPECT_EQ(queue->PendingSongs(), (QList<TSongPtr>{first, nested})) << "the next pick is taken";
}

// An exception inside a pick must not reach the caller: it ends in the log, with its text after
// the fixed words, and the queue stays empty.
TEST_F(SongAdmissionTest, AFailingPickIsLoggedAndTheNextOneIsTaken) {
  duringPick = [] { throw std::runtime_error("radio gone"); };
  admission->QuivSongControlItemSelected(nullptr, song(QStringLiteral("a")), true);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Unable to select song radio gone")));
  EXPECT_EQ(queue->GetQueueCount(), 0);
  // The mark for a running pick must be cleared on the failing path too, or the guard against
  // nested picks would turn down every later one.
  EXPECT_FALSE(admission->PickInProgress());

  duringPick = nullptr;
  TSongPtr b = song(QStringLiteral("b"));
  admission->QuivSongControlItemSelected(nullptr, b, true);
  EXPECT_TRUE(isPending(b));
}

// The null check comes before the radio is left, so the count stays at 0 here while each real pick
// in the table gives 1.
TEST_F(SongAdmissionTest, ANullSongDoesNothing) {
  admission->QuivSongControlItemSelected(nullptr, nullptr, true);
  EXPECT_EQ(radioStops(), 0);
  EXPECT_FALSE(admission->IsAllowedToAddSong(nullptr));
}

// --- Credit mode, heard on the "No sound" device -----------------------------------------------

constexpr double kToneAmplitude = 0.5;

// With a credit, the pick cuts the player's song and later enters the queue; without one, neither
// happens. The single flag cut therefore stands for both outcomes.
struct CreditCase {
  const char* name;
  int credit;
  bool cut;
};

void PrintTo(const CreditCase& c, std::ostream* out) { *out << c.name; }

// Fixture for picks judged by ear: songs are real WAV files played into the captured output, and
// time moves only as the test advances it.
class SongAdmissionCredit : public PlayerTest, public ::testing::WithParamInterface<CreditCase> {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(kOptions);
    options->TranslateRows([](const QString& text) { return text; });
    OptionFlags::setProperty(OptionCaption::kEnableCreditMode, true, true);
    OptionFlags::setProperty(OptionCaption::kShowQueueInformationWhenSelectingSongs, true, true);
    // A fade of 4 s: a stop through the fade would be heard as a long ramp, not a cut.
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, true, true);
    values.SetPosition(AudioValues::FadeTime, 4);
    values.SetPosition(AudioValues::Overlap, 0);
    // Both volumes are set to their maximum so that the player's song and the guest's pick sound
    // equally loud. The test measures the level on the left channel and uses it as the yardstick
    // for the right one.
    values.SetPosition(AudioValues::Playback, AudioValues::Maximum(AudioValues::Playback));
    values.SetPosition(AudioValues::RandomPlayback, AudioValues::Maximum(AudioValues::RandomPlayback));
    // The equalizer and the normalizer could change the levels that the test compares.
    values.SetEqualizerOn(false);
    values.SetNormalizerOn(false);
    // Any password prompt is refused and counted.
    access.passwordsGranted = 0;
    queue->SetCreditMode(true);
  }

  // The 20 s are longer than the whole test, which advances about 5 s, so no song ends by itself.
  TSongPtr wavSong(const QString& name, double left, double right, bool chosenByPlayer) {
    return LoopTestSong(name, writeSong(name + QStringLiteral(".wav"), 20.0, left, right), 20,
                        chosenByPlayer);
  }

  // All sound since the start of the test, left and right samples in turn. Each capture is
  // appended, so a position in it is also a time.
  std::vector<float> heard;
  void keep() {
    const std::vector<float> more = output->takeCapture();
    heard.insert(heard.end(), more.begin(), more.end());
  }
  // Half the values are frames, and multiplying before dividing keeps the milliseconds. Three
  // seconds at a rate R are 6R values: 6R / 2 * 1000 / R = 3000.
  int heardMs() const { return static_cast<int>(heard.size() / 2 * 1000 / kRate); }

  std::unique_ptr<TOptionListModel> options;
};

// Plays the player's song for three seconds, makes the pick, and follows both channels until the
// pick has been scanned and admitted or refused. The cut comes at the pick itself, before the
// guest's song is in the queue.
TEST_P(SongAdmissionCredit, APaidPickCutsThePlayersSong) {
  const CreditCase& c = GetParam();
  startScanner();
  queue->SetCredit(c.credit);
  // The player's own song on the left channel, the guest's pick on the right.
  TSongPtr players = wavSong(QStringLiteral("Players"), kToneAmplitude, 0.0, true);
  TSongPtr guests = wavSong(QStringLiteral("Guests"), 0.0, kToneAmplitude, false);
  // The queue is changed with its songs locked, and unlocked again before the play loop runs.
  queue->LockSongs();
  queue->AddSongToQueue(players, false, true);
  queue->UnlockSongs();
  loop->PlaySteps();
  ASSERT_EQ(start->CurrentSong(), players);
  // One play step for each second, so the song is well under way when the pick comes.
  for (int t = 0; t < 3; ++t) {
    advance(1000);
    loop->PlaySteps();
  }
  // Collected just before the pick, so that pickMs is the index in the envelope where the pick
  // happened.
  keep();
  const int pickMs = heardMs();

  admission->QuivSongControlItemSelected(nullptr, guests, true);
  EXPECT_EQ(access.prompts, 0) << "no password prompt stands before a paying guest";
  // After the cut no song is current, because the guest's pick still waits for its scan.
  EXPECT_EQ(start->CurrentSong() == nullptr, c.cut);
  advance(1000);
  keep();

  const std::vector<double> left = envelope(heard, 0);
  // The steady level 100 ms before the pick, clear of any change the pick causes.
  const double full = left.at(pickMs - 100);
  // The level is a divisor and the base of the thresholds below, so a silent start must end the
  // test here.
  ASSERT_GT(full, 0.1);
  if (c.cut) {
    // Both times count from the pick: first the fall below 90 % of the level, then below 1 %. A
    // straight 4 s fade would need 0.89 * 4000 = 3560 ms between the two, so the limit of 2 ms
    // below tells a cut from a fade.
    const int falls = crossingMs(std::vector<double>(left.begin() + pickMs, left.end()), 0.9 * full, true);
    const int silent = crossingMs(std::vector<double>(left.begin() + pickMs, left.end()), 0.01 * full, true);
    ASSERT_GE(falls, 0);
    EXPECT_LE(falls, 60) << "heard after the output's lag";
    EXPECT_LE(silent - falls, 2) << "cut within 1 ms (one envelope step either side)";
  } else {
    EXPECT_GT(left.back() / full, 0.95) << "the player's song plays on";
  }

  // The pick reaches the queue once scanned; the paint tick admits it or refuses it for credit.
  ASSERT_TRUE(waitForScanner());
  admitReady();
  EXPECT_EQ(queue->Songs().contains(guests), c.cut);
  // Holds for both rows: the one credit is spent on admission, and without a credit there was
  // nothing to spend.
  EXPECT_EQ(queue->Credit(), 0);
  if (!c.cut) {
    EXPECT_EQ(view->DeferredHint().title, QStringLiteral("No credits!"));
  }

  // After a cut this step starts the guest's song; otherwise the player's song simply goes on.
  loop->PlaySteps();
  advance(1000);
  keep();
  if (c.cut) {
    EXPECT_EQ(start->CurrentSong(), guests) << "the paid pick plays once admitted";
    // Computed anew from the whole recording, so its last value is the level at the end of the
    // second just played.
    const std::vector<double> right = envelope(heard, 1);
    EXPECT_GT(right.back() / full, 0.95);
  } else {
    EXPECT_EQ(start->CurrentSong(), players);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SongAdmissionCredit,
                         ::testing::Values(CreditCase{"OneCredit", 1, true},
                                           CreditCase{"NoCredit", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --- A paid pick over the player's own choice, song or video ------------------------------------

namespace {

// The two flags are independent, and the four rows cover each combination.
struct PlayersChoiceCase {
  const char* name;
  bool video;       // the player chose a video, else a song
  bool creditMode;  // the pick is paid for, and cuts the player's choice
};

void PrintTo(const PlayersChoiceCase& c, std::ostream* out) { *out << c.name; }

// Like the credit fixture, but credit mode follows the row, and a scripted media player stands in
// for the video.
class PaidPickOverPlayersChoice : public PlayerTest, public ::testing::WithParamInterface<PlayersChoiceCase> {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(kOptions);
    options->TranslateRows([](const QString& text) { return text; });
    OptionFlags::setProperty(OptionCaption::kEnableCreditMode, GetParam().creditMode, true);
    // With no fade and no overlap, no ramp of the old song reaches into the stretch that is
    // measured.
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, false, true);
    values.SetPosition(AudioValues::Overlap, 0);
    values.SetPosition(AudioValues::Playback, AudioValues::Maximum(AudioValues::Playback));
    values.SetPosition(AudioValues::RandomPlayback, AudioValues::Maximum(AudioValues::RandomPlayback));
    values.SetEqualizerOn(false);
    values.SetNormalizerOn(false);
    access.passwordsGranted = 0;
    queue->SetCreditMode(GetParam().creditMode);
  }

  // The window's one-second tick: the play steps run only while no video plays.
  void tick() {
    if (loop->CheckVideoState()) loop->PlaySteps();
  }

  // The loudest millisecond of a channel in what was heard.
  static double loudest(const std::vector<float>& heard, int channel) {
    const std::vector<double> levels = envelope(heard, channel);
    // max_element returns the end of an empty range, which must not be read, so no sound counts as
    // level 0.
    return levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
  }

  std::unique_ptr<TOptionListModel> options;
};

// Lets the player's choice run for two seconds, has a guest pick a song, and checks that one of
// the two plays and the other is neither heard nor shown.
TEST_P(PaidPickOverPlayersChoice, OneThingPlaysAtATime) {
  const PlayersChoiceCase& c = GetParam();
  startScanner();
  // The credit is there in each row, so the mode alone decides whether the pick cuts in.
  queue->SetCredit(1);
  // The player's song on the left channel; its video sounds only through the scripted player.
  TSongPtr players =
      c.video ? LoopTestSong(QStringLiteral("Clip"), folder.filePath(QStringLiteral("clip.mp4")), 30, true)
              : LoopTestSong(QStringLiteral("Players"),
                             writeSong(QStringLiteral("Players.wav"), 30.0, kToneAmplitude, 0.0), 30, true);
  // If the clip were not taken for a video, the video rows would only repeat the song rows.
  ASSERT_EQ(players->IsVideo(), c.video);
  TSongPtr guests = LoopTestSong(QStringLiteral("Guests"),
                                 writeSong(QStringLiteral("Guests.wav"), 30.0, 0.0, kToneAmplitude), 30);
  admit({players});
  tick();
  ASSERT_EQ(start->CurrentSong(), players);
  for (int second = 1; second <= 2; ++second) {
    advance(1000);
    // The scripted player's position is moved by hand, in step with the clock.
    player.setPosition(second);
    tick();
  }
  // These three checks fix the state before the pick; without them a video that never started
  // would pass as one that was stopped.
  ASSERT_EQ(start->CurrentSong(), players);
  ASSERT_EQ(player.playState() == MediaPlayerControl::kPlaying, c.video);
  ASSERT_EQ(screen.videoPanelShown, c.video);

  admission->QuivSongControlItemSelected(nullptr, guests, true);
  // The order matters: the pick is scanned, then admitted, and only then can the tick start it.
  ASSERT_TRUE(waitForScanner());
  admitReady();
  ASSERT_TRUE(queue->Songs().contains(guests));
  tick();
  advance(1000);
  // Throws away the second around the change, with the old song's rest in the output's lag. Only
  // the 500 ms that follow are measured.
  output->takeCapture();
  advance(500);
  const std::vector<float> heard = output->takeCapture();
  const double left = loudest(heard, 0);
  const double right = loudest(heard, 1);

  if (c.creditMode) {
    EXPECT_EQ(start->CurrentSong(), guests) << "the paid pick plays at once";
    EXPECT_NE(player.playState(), MediaPlayerControl::kPlaying) << "the player's video stopped";
    EXPECT_FALSE(screen.videoPanelShown);
    EXPECT_LT(left, 0.01) << "the player's song is cut";
    EXPECT_GT(right, 0.1) << "the pick is heard";
  } else {
    EXPECT_EQ(start->CurrentSong(), players) << "without credit mode the pick waits its turn";
    EXPECT_TRUE(queue->Songs().contains(guests));
    EXPECT_EQ(player.playState() == MediaPlayerControl::kPlaying, c.video);
    EXPECT_EQ(screen.videoPanelShown, c.video);
    // The left channel sounds only when the player chose a song, since the video's sound does not
    // go through the captured output.
    EXPECT_EQ(left > 0.1, !c.video);
    EXPECT_LT(right, 0.01) << "the pick is not heard yet";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaidPickOverPlayersChoice,
                         ::testing::Values(PlayersChoiceCase{"SongWithCredit", false, true},
                                           PlayersChoiceCase{"VideoWithCredit", true, true},
                                           PlayersChoiceCase{"SongWithoutCredit", false, false},
                                           PlayersChoiceCase{"VideoWithoutCredit", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
