// The song start on the "No sound" device with a virtual clock: what counts as a play, the
// history, the countdown by kind and overlap, failures, and the duration cache.

#include "playback/SongStart.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <stdexcept>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "tests/playback/PlayerFixture.h"
#include "tests/support/AudioFixtures.h"

namespace {

// Plays songs through the fixture's start object and then reads the results back from its state,
// its history and played lists, the play counts and the recorded screen. SetUp turns the fade
// option on and plants an impossible remaining time, and both carry meaning in later checks. The
// helpers write real files and look counts up by path, so most tests set an overlap, build a song,
// start it and compare. One test leaves the fixture aside and drives SongDurations with its own
// cache, lock and length source.
class SongStartTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(
        QStringList{OptionCaption::kFadeBetweenSongs, OptionCaption::kShowFullScreenVideoOnSecondaryMonitor,
                    OptionCaption::kShowVideoControls, OptionCaption::kShowCoverImages});
    options->TranslateRows([](const QString& text) { return text; });
    // The overlap reads as 0 while this option is off, so the countdown cases with an overlap or a
    // gap need it on.
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, true, true);
    // An impossible value put in beforehand: a test that still reads -12345 from SecondsLeft knows
    // that the start published no countdown.
    start->SetRemainingTime(-12345);
  }

  // The bubbles shown so far, as "title: text".
  QStringList hints() const {
    QStringList shown;
    for (const FakePlayerWindow::Hint& hint : screen.hints) shown << hint.title + ": " + hint.text;
    return shown;
  }

  // The slider holds the overlap negated: setOverlap(4) moves it to -4, and setOverlap(-3), a gap
  // of three seconds, moves it to 3.
  void setOverlap(int seconds) { values.SetPosition(AudioValues::Overlap, -seconds); }

  // A song of a library root with a real (silent) MP3 of that many seconds.
  TSongPtr audioSong(const QString& name, int seconds, bool random = false,
                     const QString& category = QStringLiteral("Pop")) {
    const QString path = folder.filePath(name + QStringLiteral(".mp3"));
    // An existing file is kept, so a second call with the same name gets the first file's length
    // whatever seconds it asks for.
    if (!QFile::exists(path)) writeFileBytes(path, fixtures::makeMp3(seconds));
    // The record carries a duration of 0, so the right length can only come from the file.
    TSongPtr song = std::make_shared<TSong>(name, QStringLiteral("Artist"), QStringLiteral("Album"), path,
                                            QStringLiteral("Rock"), QStringLiteral("2001"),
                                            QStringLiteral("1"), category, 0, 3);
    song->SetRandomSong(random);
    return song;
  }

  // Finds the song's path in Counts() and reads the object at the same index of UsageList(), so
  // both must list their entries in the same order. A song without an entry gives an empty string,
  // which the cases write as "".
  QString countOf(const TSongPtr& song) {
    const int index = start->Counts().IndexOf(song->GetFileName());
    return index < 0 ? QString() : playback->UsageList().Objects(index);
  }

  std::unique_ptr<TOptionListModel> options;
};

// countAfterEach needs one entry for each of the plays, since the test reads it by the play's
// index.
struct PlaysCase {
  const char* name;
  bool random;
  int plays;
  QStringList countAfterEach;  // "" = no entry
  bool inHistory;
};

class SongStartPlays : public SongStartTest, public ::testing::WithParamInterface<PlaysCase> {};

TEST_P(SongStartPlays, CountsHistoryAndPlayedList) {
  const PlaysCase& c = GetParam();
  setOverlap(0);
  TSongPtr song = audioSong(QStringLiteral("Song"), 3, c.random);
  // The count is compared after every play, not just at the end, so a guest's pick must go through
  // 00001 before it reaches 00002.
  for (int i = 0; i < c.plays; ++i) {
    start->handleNormalSong(song);
    EXPECT_EQ(countOf(song), c.countAfterEach.at(i)) << "after play " << i + 1;
  }
  EXPECT_EQ(start->HistoryList().contains(song), c.inHistory);
  EXPECT_EQ(start->HistoryList().size(), c.inHistory ? 1 : 0) << "a replayed pick enters once";
  // The played list takes one entry per start, replays and the player's own choices included, so
  // both cases end with 2 even though their histories differ.
  EXPECT_EQ(start->PlayedList().size(), c.plays);
  EXPECT_EQ(start->CurrentSong(), song);
  EXPECT_EQ(start->State().currentIsRandom, c.random);
  EXPECT_EQ(screen.info, QStringLiteral("Artist - Song"));
}

// The two cases differ only in who chose the song: a guest's pick is counted and enters the
// history, while the player's own choice does neither, yet it still becomes the current song.
INSTANTIATE_TEST_SUITE_P(Cases, SongStartPlays,
                         ::testing::Values(PlaysCase{"GuestPickTwice", false, 2, {"00001", "00002"}, true},
                                           PlaysCase{"ChosenByPlayer", true, 2, {"", ""}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongStartTest, HistoryKeepsTwentyNewestFirstAndAReplayDoesNotMove) {
  setOverlap(0);
  QList<TSongPtr> picks;
  // 21 picks are one more than the history holds, so playing them all pushes out exactly the
  // first.
  for (int i = 0; i < 21; ++i) {
    // The first pick belongs to no library root.
    picks << audioSong(QStringLiteral("Pick%1").arg(i), 1, false, i == 0 ? QStringLiteral("0") : "Pop");
  }
  // A weak pointer watches the first pick without keeping it alive, so it expires as soon as the
  // last real share is gone.
  std::weak_ptr<TSong> outsider = picks.first();
  QList<TSongPtr> queueCopy{picks.first()};  // the queue still shares it
  for (const TSongPtr& song : picks) start->handleNormalSong(song);
  // Gives up the test's own share of the first pick and also lines the indexes up: picks now runs
  // from Pick1 at 0 to Pick20 at 19.
  picks.removeFirst();

  const QList<TSongPtr>& history = start->HistoryList();
  ASSERT_EQ(history.size(), SongStart::kHistorySize);
  // Newest first means the reverse of the playing order: history 0 is picks 19 (Pick20) and
  // history 19 is picks 0 (Pick1).
  for (int i = 0; i < history.size(); ++i) EXPECT_EQ(history.at(i), picks.at(picks.size() - 1 - i)) << i;
  EXPECT_FALSE(outsider.expired()) << "dropped from the history but still queued and played";
  queueCopy.clear();
  // The queue's copy and the played list are the holders left at this point. Once both are empty
  // the song must be freed, which shows that the start keeps no further share of it.
  start->PlayedList().clear();
  EXPECT_TRUE(outsider.expired()) << "nobody holds it any more";

  // A copy is needed because history is a reference to the live list and would change along with
  // it.
  const QList<TSongPtr> before = history;
  // Pick6 stands at history index 14 by now. Playing it again raises its count but must leave the
  // order as it was.
  start->handleNormalSong(picks.at(5));
  EXPECT_EQ(start->HistoryList(), before);
  EXPECT_EQ(countOf(picks.at(5)), QStringLiteral("00002"));
}

enum class Kind { Audio, Streamed, Karaoke };

// A positive overlap shortens the countdown, and a negative one is a gap that lengthens it.
struct CountdownCase {
  const char* name;
  int overlap;
  Kind kind;
  int expected;
};

class SongStartCountdown : public SongStartTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(SongStartCountdown, FollowsLengthAndOverlap) {
  const CountdownCase& c = GetParam();
  setOverlap(c.overlap);
  TSongPtr song = audioSong(QStringLiteral("Long"), 200);
  // A streamed song is told by its category, and its length is set on the record. Both must be in
  // place before the start.
  if (c.kind == Kind::Streamed) {
    song->SetCategory(QStringLiteral("Spotify"));
    song->SetDuration(200);
  }
  // The song becomes karaoke through a file at its GetCdgFile() path, so that file has to exist
  // before the start. The 240 zero bytes are enough for it.
  if (c.kind == Kind::Karaoke) writeFileBytes(song->GetCdgFile(), QByteArray(24 * 10, '\0'));
  start->handleNormalSong(song);
  EXPECT_EQ(screen.karaokeShown, c.kind == Kind::Karaoke ? song->GetCdgFile() : QString());
  // The state's remaining time, its duration and the published seconds must all agree, with the
  // overlap already taken off.
  EXPECT_EQ(start->State().remainingSeconds, c.expected);
  EXPECT_EQ(start->State().currentDuration, c.expected);
  EXPECT_EQ(start->SecondsLeft(), c.expected);
  EXPECT_TRUE(start->State().songPlaying);
  EXPECT_EQ(countOf(song), QStringLiteral("00001"));
}

// All songs last 200 seconds: 200 - 4 = 196 with an overlap, 200 + 3 = 203 with a gap. The
// streamed one keeps its full 200 despite the overlap of 4, while karaoke is reckoned like plain
// audio.
INSTANTIATE_TEST_SUITE_P(Cases, SongStartCountdown,
                         ::testing::Values(CountdownCase{"Overlap4", 4, Kind::Audio, 196},
                                           CountdownCase{"Gap3", -3, Kind::Audio, 203},
                                           CountdownCase{"Streamed", 4, Kind::Streamed, 200},
                                           CountdownCase{"Karaoke", 4, Kind::Karaoke, 196}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongStartTest, UnplayableFileStartsNothingAndCountsNothing) {
  setOverlap(0);
  const QString path = folder.filePath(QStringLiteral("broken.mp3"));
  // The name ends in .mp3 but the content cannot be decoded. The record claims 200 seconds, so the
  // remaining time of 0 below also shows that this claim is not taken over.
  writeFileBytes(path, "this is no sound at all");
  TSongPtr song =
      std::make_shared<TSong>("Broken", "Artist", "Album", path, "Rock", "2001", "1", "Pop", 200, 3);
  start->handleNormalSong(song);
  EXPECT_EQ(start->State().remainingSeconds, 0);
  EXPECT_EQ(start->SecondsLeft(), -12345) << "nothing published";
  EXPECT_EQ(countOf(song), QString());
  EXPECT_TRUE(start->HistoryList().isEmpty());
  EXPECT_TRUE(hints().contains(marked(QStringLiteral("Error")) + ": " +
                               marked(QStringLiteral("Can't play the file")) + " <" + path + ">!"))
      << hints().join('\n').toStdString();
}

// A guest's pick shorter than the overlap sounds and is counted; its countdown
// ends at once, so the next song starts at the next tick over its end.
TEST_F(SongStartTest, ASongShorterThanTheOverlapIsCountedAndItsCountdownEndsAtOnce) {
  // 3 - 4 would give -1, but the countdown must stop at 0 and not go negative.
  setOverlap(4);
  TSongPtr song = audioSong(QStringLiteral("Jingle"), 3);
  start->handleNormalSong(song);
  EXPECT_EQ(start->State().remainingSeconds, 0);
  EXPECT_EQ(countOf(song), QStringLiteral("00001"));
  EXPECT_EQ(start->HistoryList(), QList<TSongPtr>{song});
}

TEST_F(SongStartTest, CountStopsAtFiveDigits) {
  setOverlap(0);
  TSongPtr song = audioSong(QStringLiteral("Favourite"), 1);
  TStringListEx<QString>& usage = playback->UsageList();
  usage.AddObject(QStringLiteral("/other/a.mp3"), QStringLiteral("00003"));
  // 99999 is the largest count that five digits hold, so one more play must leave it there. The
  // other entry before it makes sure that the song's own row is the one looked up.
  usage.AddObject(song->GetFileName(), QStringLiteral("99999"));
  start->handleNormalSong(song);
  EXPECT_EQ(countOf(song), QStringLiteral("99999"));
  EXPECT_EQ(usage.Strings(usage.Count() - 1), song->GetFileName());
}

TEST_F(SongStartTest, VideoWithSecondMonitorOptionDisabledPlaysOnMainPlayer) {
  // The option is on but disabled, and that must work like off: the video stays off the second
  // monitor.
  OptionFlags::setProperty(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor, true, false);
  const QString path = folder.filePath(QStringLiteral("clip.mkv"));
  writeFileBytes(path, "video");
  TSongPtr video =
      std::make_shared<TSong>("Clip", "Artist", "Album", path, "Rock", "2001", "1", "Pop", 42, 3);
  // Emptied so that the line searched for below can only come from this start.
  Log::memory().clear();
  start->handleNormalSong(video);
  EXPECT_FALSE(screen.secondMonitorUsed);
  EXPECT_TRUE(screen.videoPanelShown);
  EXPECT_EQ(player.URL(), path);
  EXPECT_TRUE(player.calls.contains(QStringLiteral("URL=") + path));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Playing video <%1> duration <42>").arg(path)));
  EXPECT_TRUE(start->IsPlayingVideo());
  EXPECT_FALSE(start->State().idleHintPending);
  EXPECT_EQ(countOf(video), QStringLiteral("00001"));

  // A video the player cannot open is not counted.
  player.unplayable << path;
  // Without the failure this second start would have raised the count to 00002.
  start->handleNormalSong(video);
  EXPECT_EQ(countOf(video), QStringLiteral("00001"));
}

TEST_F(SongStartTest, DurationIsMeasuredOnceThenCached) {
  TSongPtr first = audioSong(QStringLiteral("Measured"), 7);
  EXPECT_EQ(start->GetSongDuration(first), 7);
  // A second record of the same file: the cache answers, the file is not opened.
  std::remove(first->GetFileName().toLocal8Bit().constData());
  TSongPtr second = audioSong(QStringLiteral("Other"), 1);
  // The second record has a file of 1 second of its own and is then pointed at the removed one. An
  // answer of 7 can therefore only come from the cache, which goes by path and not by record.
  second->SetFileName(first->GetFileName());
  EXPECT_EQ(start->GetSongDuration(second), 7);
  EXPECT_TRUE(screen.messages.isEmpty()) << screen.messages.join('\n').toStdString();
}

TEST_F(SongStartTest, DurationOfATextFileShowsTheErrorBox) {
  const QString path = folder.filePath(QStringLiteral("notes.mp3"));
  writeFileBytes(path, "just text");
  TSongPtr song = std::make_shared<TSong>("Notes", "Artist", "Album", path, "Rock", "2001", "1", "Pop", 0, 3);
  EXPECT_EQ(start->GetSongDuration(song), 0);
  const QStringList& messages = screen.messages;
  ASSERT_EQ(messages.size(), 1);
  // Only the beginning is compared, as the error code that follows is left open.
  EXPECT_TRUE(
      messages.at(0).startsWith(QStringLiteral("Error getting song length : Unable to get length of song <") +
                                path + QStringLiteral(">! (Error code: ")))
      << messages.at(0).toStdString();
  // A failed measuring leaves no trace: the 0 goes neither into the cache nor onto the record as a
  // length.
  EXPECT_EQ(playback->DurationList().Count(), 0);
  EXPECT_EQ(song->GetDuration(), 0);
}

// Every audio file lasts 120000 seconds, and each measuring is counted.
class EndlessLengths : public SongLengthSource {
 public:
  int VideoLength(const QString&) override { return 0; }
  int SongLength(const QString&) override {
    ++opens;
    return 120000;
  }
  void LengthError(const QString&) override {}
  // Tells a measured answer from a cached one: it grows with each call of SongLength.
  int opens = 0;
};

TEST(SongDurations, LongLengthIsCachedAtFiveDigitsAndOpensOnce) {
  TStringListEx<QString> cache;
  cache.SetSorted(true);
  EndlessLengths lengths;
  int& opens = lengths.opens;
  std::mutex lock;
  // The cache, the lock and the length source are declared earlier and so outlive the object that
  // works with them.
  SongDurations durations(cache, lock, lengths);
  auto song = queuetest::makeSong(QStringLiteral("Endless"), 0);
  auto twin = queuetest::makeSong(QStringLiteral("Endless"), 0);
  EXPECT_EQ(durations.GetSongDuration(song), 120000);
  // Both records have the same path. The first gets the measured 120000, but the cache stores it
  // capped to five digits, so the twin reads 99999 without another measuring.
  EXPECT_EQ(durations.GetSongDuration(twin), 99999);
  EXPECT_EQ(opens, 1);
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Objects(0), QStringLiteral("99999"));
}

TEST_F(SongStartTest, MissingFileHintStays) {
  TSongPtr song = queuetest::makeSong(QStringLiteral("Gone"));
  // Called directly, so no start is tried and the path need not exist.
  start->ShowMissingFileInfo(song);
  EXPECT_EQ(hints(), QStringList{marked(QStringLiteral("Error occured!")) + ": " +
                                 marked(QStringLiteral("Song not found! Path:")) + " /music/Gone.mp3"});
  EXPECT_EQ(screen.hints.last().ms, QueueHint::kLastingMs) << "it stays until another replaces it";
}

// A song outside every root, played, left in the history, cleared from the queue and replayed
// from the history: the history's share keeps it alive (checked under AddressSanitizer too).
TEST_F(SongStartTest, OutsiderReplayedFromHistoryAfterQueueClear) {
  setOverlap(0);
  PlayQueue queue;
  TSongPtr outsider = audioSong(QStringLiteral("Outsider"), 1, false, QStringLiteral("0"));
  queue.LockSongs();
  queue.AddSongToQueue(outsider, false, true);
  TSongPtr taken = queue.RemoveSongFromQueue();
  start->handleNormalSong(taken);
  // Queued a second time so that ClearQueue has a share of this song to drop.
  queue.AddSongToQueue(outsider, false, true);
  outsider.reset();
  taken.reset();
  queue.ClearQueue();
  queue.UnlockSongs();
  // Takes the song out of the current place as well. By now the test's variables and the queue
  // have let go of it too.
  start->StoreCurrentSong(nullptr);
  ASSERT_EQ(start->HistoryList().size(), 1);
  TSongPtr again = start->HistoryList().first();
  start->handleNormalSong(again);
  EXPECT_EQ(start->CurrentSong()->GetTitle(), QStringLiteral("Outsider"));
  // The count is kept by path, so the replay goes on from 00001.
  EXPECT_EQ(countOf(again), QStringLiteral("00002"));
}

}  // namespace
