// The player's own song choice on an empty queue, driven with generated songs, play-count lists,
// a real library browser for the random picks, the option list, and the product's playback wiring
// around a fake window and library: the picks of albums and the playlist go through the admission.

#include "playback/AutoChoice.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QWidget>
#include <memory>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "library/MusicRootPos.h"
#include "platform/log/Log.h"
#include "playback/PlayCounts.h"
#include "tests/playback/PlayerFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

using namespace OptionCaption;

class AutoChoiceTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(QStringList{
        kRandomPlayIfQueueIsEmpty, kRandomBetweenMostPlayed, kRandomBetweenAlbums, kRandomBetweenVideosOnly,
        kOnlySelectFromChosenCategory, kChooseFromPlaylistIfQueueIsEmpty});
    options->TranslateRows([](const QString& text) { return text; });
    for (const QString& option :
         {kRandomPlayIfQueueIsEmpty, kRandomBetweenMostPlayed, kRandomBetweenAlbums, kRandomBetweenVideosOnly,
          kOnlySelectFromChosenCategory, kChooseFromPlaylistIfQueueIsEmpty})
      set(option, false);
    browser->grab();
    browser->Tree().AddSubLibrary(QStringLiteral("All"), -1);
    Log::memory().clear();
    seams = &scripted;
    ticks.onProcessEvents = &recordPump;
    makePlayer();
    state().idleHintPending = false;
  }

  PlayState& state() { return start->State(); }
  TStringListEx<QString>& usage() { return playback->UsageList(); }
  QList<TSongPtr>& played() { return start->PlayedList(); }
  // Every song in the queue, pending and ready ones included.
  QList<TSongPtr> queued() {
    queue->LockSongs();
    const QList<TSongPtr> all = queue->GetAllSongs();
    queue->UnlockSongs();
    return all;
  }
  // The files the missing-file hint named.
  QStringList missingPaths() const {
    const QString prefix = marked(QStringLiteral("Song not found! Path:")) + QLatin1Char(' ');
    QStringList paths;
    for (const FakePlayerWindow::Hint& hint : screen.hints)
      if (hint.text.startsWith(prefix)) paths << hint.text.mid(prefix.size());
    return paths;
  }
  // The songs handed to the admission: each pick leaves the radio first, and radio mode's stop
  // asks the panel whether it shows.
  int picks() const { return screen.radioPanel.visibilityChecks; }

  static void set(const QString& option, bool on) { OptionFlags::setProperty(option, on, true); }
  static bool isOn(const QString& option) { return OptionFlags::isPropertyOn(option); }

  // A song of the library (filed in the browser under its root's sub-library), its file present.
  TSongPtr addSong(const QString& path, const QString& root = QStringLiteral("Music"), int duration = 100) {
    const QString title = path.section(QLatin1Char('/'), -1);
    auto song = std::make_shared<TSong>(title, QStringLiteral("Artist ") + title.left(1),
                                        QStringLiteral("Album"), path, QStringLiteral("Rock"),
                                        QStringLiteral("2001"), QStringLiteral("1"), root, duration, 3);
    library.byPath.insert(path, song);
    existing.insert(path);
    if (browser->Tree().GetLibraries().IndexOf(root) < 0) {
      const int index = browser->Tree().AddSubLibrary(root, -1);
      browser->Tree().ShowSubLibrary(index, true);
    }
    browser->Tree().AddSong(song->GetArtist(), song->GetAlbum(), song);
    return song;
  }

  // Play-count entries are appended; tests add them in ascending order of count.
  void addUsage(const QString& path, int count) { usage().AddObject(path, PlayCounts::Format(count)); }

  // A library of `entries` songs under /music, the last `aboveOne` of them played more than once.
  void fillUsage(int entries, int aboveOne) {
    library.roots = {{QStringLiteral("/music"), true}};
    for (int i = 0; i < entries; ++i) {
      const QString path = QStringLiteral("/music/%1.mp3").arg(i, 4, 10, QLatin1Char('0'));
      addSong(path);
      addUsage(path, i >= entries - aboveOne ? 2 + i : 1);
    }
  }

  // Paths of the songs of `choices` most-played choices, the queue emptied after each.
  QList<QString> choose(int choices) {
    QList<QString> chosen;
    for (int calls = 0; chosen.size() < choices && calls < 4 * choices; ++calls) {
      if (choice->FindRandomSong()) {
        const QList<TSongPtr> songs = queued();
        EXPECT_EQ(songs.size(), 1);
        EXPECT_TRUE(songs.first()->IsRandomSong());
        chosen << songs.first()->GetFileName();
        clearQueue();
      }
    }
    return chosen;
  }

  QSet<QString> lastEntries(int count) {
    QSet<QString> paths;
    for (int i = usage().Count() - count; i < usage().Count(); ++i) paths.insert(usage().Strings(i));
    return paths;
  }

  QString log() const { return Log::memory().toText(); }

  static QSet<QString> paths(const QList<TSongPtr>& songs) {
    QSet<QString> result;
    for (const TSongPtr& song : songs) result.insert(song->GetFileName());
    return result;
  }

  // The files the test says exist, and a clock that moves clockStep ms at every reading.
  struct ScriptedSeams : PlayerSeams {
    QSet<QString> existing;
    mutable qint64 clock = 0;
    qint64 clockStep = 0;
    bool FileExists(const QString& path) const override { return existing.contains(path); }
    qint64 NowMs() const override { return clock += clockStep; }
  };

  std::unique_ptr<TOptionListModel> options;
  ScriptedSeams scripted;
  QSet<QString>& existing = scripted.existing;
  qint64& clock = scripted.clock;
  qint64& clockStep = scripted.clockStep;
  QList<qint64> pumps;
  // Each event pump, at the scripted clock's time.
  struct RecordPump : TestStep {
    explicit RecordPump(AutoChoiceTest& test) : test(test) {}
    void Run() override { test.pumps << test.clock; }
    AutoChoiceTest& test;
  } recordPump{*this};
};

// --- Most played ----------------------------------------------------------------------------------

struct CandidateCase {
  const char* name;
  int entries;
  int aboveOne;
  int expected;
};

class MostPlayedCandidates : public AutoChoiceTest, public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(MostPlayedCandidates, OnlyTheLastNEntriesAreChosenEachOncePerCycle) {
  const CandidateCase& c = GetParam();
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  fillUsage(c.entries, c.aboveOne);
  ASSERT_EQ(choice->MostPlayedCandidates(), c.expected);

  const QList<QString> chosen = choose(1000);
  ASSERT_EQ(chosen.size(), 1000);
  // Every candidate and nothing else; within a cycle (until the played list empties) no repeat.
  EXPECT_EQ(QSet<QString>(chosen.begin(), chosen.end()), lastEntries(c.expected));
  const QSet<QString> firstCycle(chosen.begin(), chosen.begin() + c.expected);
  EXPECT_EQ(firstCycle.size(), c.expected);
  EXPECT_TRUE(isOn(kRandomPlayIfQueueIsEmpty));
}

INSTANTIATE_TEST_SUITE_P(AutoChoice, MostPlayedCandidates,
                         ::testing::Values(CandidateCase{"SeventyPercentCap", 100, 80, 71},
                                           CandidateCase{"FewAboveOne", 10, 3, 3},
                                           CandidateCase{"AllAboveOneSmallList", 5, 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  int aboveOne;
  bool everyCandidatePlayed;
  bool playedBefore;
  bool optionAfter;
};

class MostPlayedRunsOut : public AutoChoiceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MostPlayedRunsOut, EmptiesThePlayedListOrSwitchesRandomPlayOff) {
  const EndCase& c = GetParam();
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  fillUsage(10, c.aboveOne);
  if (c.playedBefore) played() << addSong(QStringLiteral("/music/elsewhere.mp3"));
  if (c.everyCandidatePlayed) {
    for (const QString& path : lastEntries(c.aboveOne)) played() << library.byPath.value(path);
  }

  EXPECT_FALSE(choice->FindRandomSong());
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_TRUE(played().isEmpty());
  EXPECT_EQ(isOn(kRandomPlayIfQueueIsEmpty), c.optionAfter);
  if (c.everyCandidatePlayed) {
    // A new cycle: the same candidates may be chosen again.
    ASSERT_TRUE(choice->FindRandomSong());
    EXPECT_TRUE(lastEntries(c.aboveOne).contains(queued().first()->GetFileName()));
  }
}

INSTANTIATE_TEST_SUITE_P(AutoChoice, MostPlayedRunsOut,
                         ::testing::Values(EndCase{"NoneAboveOneNothingPlayed", 0, false, false, false},
                                           EndCase{"NoneAboveOneSomethingPlayed", 0, false, true, true},
                                           EndCase{"EveryCandidatePlayed", 4, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoChoiceTest, MissingFilesLoseTheirCountsWhileTheCandidateCountStaysFixed) {
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  fillUsage(40, 40);
  const int candidates = choice->MostPlayedCandidates();
  ASSERT_EQ(candidates, 29);
  // Every candidate's file is gone but the least played one: the list shrinks under the search,
  // so later draws point beyond its end.
  const QSet<QString> before = lastEntries(candidates);
  const QString kept = usage().Strings(usage().Count() - candidates);
  for (const QString& path : before)
    if (path != kept) existing.remove(path);

  QSet<QString> listed;
  for (int i = 0; i < usage().Count(); ++i) listed.insert(usage().Strings(i));
  ASSERT_TRUE(choice->FindRandomSong());
  EXPECT_EQ(queued().first()->GetFileName(), kept);
  // Only entries of missing files went, and some did.
  QSet<QString> left;
  for (int i = 0; i < usage().Count(); ++i) left.insert(usage().Strings(i));
  EXPECT_TRUE(left.contains(kept));
  for (const QString& path : listed - left) EXPECT_FALSE(existing.contains(path)) << path.toStdString();

  // With no file left at all the search still ends, and nothing it could play remains counted.
  existing.clear();
  clearQueue();
  played().clear();
  const int entriesBefore = usage().Count();
  const int window = choice->MostPlayedCandidates();
  EXPECT_FALSE(choice->FindRandomSong());
  // Every place of the candidates was drawn until none held an entry.
  EXPECT_EQ(usage().Count(), entriesBefore - window);
  EXPECT_FALSE(isOn(kRandomPlayIfQueueIsEmpty));
}

TEST_F(AutoChoiceTest, TheSearchRunsWindowEventsEvery50MsNotOnEveryDraw) {
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  fillUsage(300, 300);
  library.roots = {{QStringLiteral("/elsewhere"), true}};  // no candidate qualifies
  clockStep = 5;
  EXPECT_FALSE(choice->FindRandomSong());
  const qint64 reads = clock / clockStep;
  ASSERT_GT(reads, 300);
  ASSERT_FALSE(pumps.isEmpty());
  EXPECT_LT(pumps.size(), reads / 5);
  qint64 last = clockStep;  // the search's first clock reading
  for (qint64 at : pumps) {
    EXPECT_LE(at - last, AutoChoice::kPumpIntervalMs);
    last = at;
  }
  EXPECT_LE(clock - last, AutoChoice::kPumpIntervalMs + clockStep);
}

struct CategoryCase {
  const char* name;
  bool onlyChosen;
  int shown;
  bool secondChecked;
  QStringList expected;  // folders whose songs may be chosen
};

class MostPlayedRoots : public AutoChoiceTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(MostPlayedRoots, OnlyCheckedAndShownRootsHoldCandidates) {
  const CategoryCase& c = GetParam();
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  set(kOnlySelectFromChosenCategory, c.onlyChosen);
  library.shownSubLibrary = c.shown;
  library.roots = {{QStringLiteral("/music"), true}, {QStringLiteral("/music2"), c.secondChecked}};
  // "/data/music2" lies in no root, though "/music2" occurs in its text.
  const QStringList folders{QStringLiteral("/music"), QStringLiteral("/music2"),
                            QStringLiteral("/data/music2")};
  for (int i = 0; i < 30; ++i) {
    const QString path = folders.at(i % 3) + QStringLiteral("/%1.mp3").arg(i);
    addSong(path);
    addUsage(path, 5);
  }
  const QList<QString> chosen = choose(60);
  ASSERT_FALSE(chosen.isEmpty());
  QSet<QString> foldersChosen;
  for (const QString& path : chosen) foldersChosen.insert(path.section(QLatin1Char('/'), 0, -2));
  EXPECT_EQ(foldersChosen, QSet<QString>(c.expected.begin(), c.expected.end()));
}

INSTANTIATE_TEST_SUITE_P(AutoChoice, MostPlayedRoots,
                         ::testing::Values(CategoryCase{"AnyRoot", false, 2, true, {"/music", "/music2"}},
                                           CategoryCase{"AllShown", true, 0, true, {"/music", "/music2"}},
                                           CategoryCase{"SecondShown", true, 2, true, {"/music2"}},
                                           CategoryCase{"FirstShown", true, 1, true, {"/music"}},
                                           CategoryCase{"SecondUnchecked", false, 0, false, {"/music"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoChoiceTest, NoCheckedRootSwitchesRandomPlayOff) {
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  fillUsage(10, 10);
  library.roots = {{QStringLiteral("/music"), false}};
  EXPECT_FALSE(choice->FindRandomSong());
  EXPECT_FALSE(isOn(kRandomPlayIfQueueIsEmpty));
}

TEST_F(AutoChoiceTest, SongsWithoutLengthOrFileAreNotQueued) {
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  library.roots = {{QStringLiteral("/music"), true}};
  const TSongPtr silent = addSong(QStringLiteral("/music/silent.mp3"), QStringLiteral("Music"), 0);
  addUsage(silent->GetFileName(), 5);
  EXPECT_FALSE(choice->SelectRandomSong(silent));
  EXPECT_TRUE(log().contains(QStringLiteral("Unable to calculate duration of song /music/silent.mp3")));

  const TSongPtr gone = addSong(QStringLiteral("/music/gone.mp3"));
  existing.remove(gone->GetFileName());
  admit({addSong(QStringLiteral("/music/queued.mp3"))});
  EXPECT_TRUE(choice->SelectRandomSong(gone));
  EXPECT_EQ(missingPaths(), QStringList{gone->GetFileName()});
  EXPECT_TRUE(
      log().contains(QStringLiteral("Selecting random song <gone.mp3>, MaxQueueSize=<0>, QueueCount=<1>")));
  EXPECT_EQ(queued().size(), 1);
}

// --- Random mode, albums and the playlist -------------------------------------------------------

TEST_F(AutoChoiceTest, VideosOnlyChoosesOnlyVideos) {
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenVideosOnly, true);
  set(kRandomBetweenMostPlayed, true);  // videos only turns the most-played choice off
  for (int i = 0; i < 20; ++i) addSong(QStringLiteral("/music/song%1.mp3").arg(i));
  for (int i = 0; i < 3; ++i) addSong(QStringLiteral("/music/clip%1.mp4").arg(i));
  for (int round = 0; round < 30; ++round) {
    ASSERT_TRUE(choice->FindRandomSong());
    EXPECT_TRUE(queued().last()->IsVideo()) << queued().last()->GetFileName().toStdString();
    EXPECT_TRUE(queued().last()->IsRandomSong());
    if (queued().size() == 3) clearQueue();
  }
}

TEST_F(AutoChoiceTest, AlbumModeHandsEverySongOfOneAlbumToThePickHandler) {
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenAlbums, true);
  set(kRandomBetweenMostPlayed, true);  // the album mode wins
  fillUsage(10, 10);
  choice->handleRandomSong();
  ASSERT_EQ(picks(), 10);  // the one album of the fixture, each song through the admission
  ASSERT_EQ(queued().size(), 10);
  for (const TSongPtr& song : queued()) EXPECT_TRUE(song->IsRandomSong());
  EXPECT_TRUE(log().contains(QStringLiteral("handleRandomSong: Choose random album.")));
  EXPECT_TRUE(isOn(kRandomPlayIfQueueIsEmpty));

  clearQueue();
  library.noAlbum = true;
  choice->handleRandomSong();
  EXPECT_EQ(picks(), 10) << "no album, no pick";
  EXPECT_FALSE(isOn(kRandomPlayIfQueueIsEmpty));
  EXPECT_TRUE(
      log().contains(QStringLiteral("handleRandomSong: Nothing to choose from. Disabling random album")));
}

TEST_F(AutoChoiceTest, OneEmptyTickQueuesARandomSongAndAPlaylistSong) {
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kChooseFromPlaylistIfQueueIsEmpty, true);
  for (int i = 0; i < 10; ++i) addSong(QStringLiteral("/music/%1.mp3").arg(i));
  // The playlist's song is none of the browser's, so the random draw cannot queue it first and
  // leave the admission a song already queued.
  const QString listedPath = QStringLiteral("/playlists/listed.mp3");
  const auto listed = std::make_shared<TSong>(QStringLiteral("listed"), QStringLiteral("Artist l"),
                                              QStringLiteral("Album"), listedPath, QStringLiteral("Rock"),
                                              QStringLiteral("2001"), QStringLiteral("1"),
                                              QStringLiteral("Music"), 100, 3);
  existing.insert(listedPath);
  library.playlist << listed;
  choice->handleRandomSong();
  // The random song is queued directly; the playlist's song goes through the admission.
  ASSERT_EQ(queued().size(), 2);
  for (const TSongPtr& song : queued()) EXPECT_TRUE(song->IsRandomSong());
  ASSERT_EQ(picks(), 1);
  EXPECT_EQ(queued().last(), listed);
  EXPECT_TRUE(log().contains(QStringLiteral("handleRandomSong: Choose from playlist.")));

  // The playlist is empty now: the option goes off.
  clearQueue();
  choice->handleRandomSong();
  EXPECT_FALSE(isOn(kChooseFromPlaylistIfQueueIsEmpty));
  EXPECT_TRUE(isOn(kRandomPlayIfQueueIsEmpty));
  EXPECT_TRUE(
      log().contains(QStringLiteral("No songs in the playlist - disabling CHOOSE_FROM_PLAYLIST_PROPERTY")));
}

TEST_F(AutoChoiceTest, TheIdleHintShowsOncePerSilence) {
  set(kRandomPlayIfQueueIsEmpty, true);
  addSong(QStringLiteral("/music/a.mp3"));
  addSong(QStringLiteral("/music/b.mp3"));
  start->StoreCurrentSong(library.byPath.value(QStringLiteral("/music/a.mp3")));
  state().idleHintPending = true;  // a song has just ended

  choice->handleRandomSong();
  ASSERT_EQ(screen.hints.size(), 1);
  EXPECT_EQ(screen.hints.first().title, marked(QStringLiteral("No songs chosen!")));
  EXPECT_EQ(screen.hints.first().text, marked(QStringLiteral("Please choose a song...")));
  EXPECT_EQ(screen.hints.first().image, QStringLiteral("0"));
  EXPECT_EQ(screen.hints.first().ms, 1000000001);
  EXPECT_EQ(screen.info, marked(QStringLiteral("No songs chosen!")));
  EXPECT_EQ(start->SecondsLeft(), 0);
  EXPECT_EQ(start->CurrentSong(), nullptr);
  EXPECT_TRUE(queued().isEmpty());

  choice->handleRandomSong();
  EXPECT_EQ(queued().size(), 1);
  clearQueue();
  choice->handleRandomSong();
  EXPECT_EQ(screen.hints.size(), 1);

  state().idleHintPending = true;  // a song started
  clearQueue();
  choice->handleRandomSong();
  EXPECT_EQ(screen.hints.size(), 2);

  // With the radio panel shown nothing is chosen and no hint comes; the duration is forgotten.
  screen.radioShown = true;
  state().idleHintPending = true;
  state().currentDuration = 30;
  start->SetRemainingTime(-1);
  clearQueue();
  choice->handleRandomSong();
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_EQ(screen.hints.size(), 2);
  EXPECT_EQ(state().currentDuration, 0);
  EXPECT_EQ(start->SecondsLeft(), 0);
}

// --- Commands -------------------------------------------------------------------------------------

TEST_F(AutoChoiceTest, RandomSelect10QueuesSingleSongsAndLeavesTheAlbumOptionOn) {
  set(kRandomBetweenAlbums, true);
  for (int i = 0; i < 30; ++i) addSong(QStringLiteral("/music/%1.mp3").arg(i));
  choice->RandomSelect10ActionExecute();
  EXPECT_EQ(queued().size(), 10);
  EXPECT_EQ(paths(queued()).size(), 10);
  for (const TSongPtr& song : queued()) EXPECT_TRUE(song->IsRandomSong());
  EXPECT_EQ(picks(), 0);
  EXPECT_TRUE(isOn(kRandomBetweenAlbums));

  // Fewer most-played candidates than ten (4 played more than once, capped at 3): as many as there are.
  clearQueue();
  set(kRandomPlayIfQueueIsEmpty, true);
  set(kRandomBetweenMostPlayed, true);
  library.roots = {{QStringLiteral("/music"), true}};
  for (int i = 0; i < 4; ++i) addUsage(QStringLiteral("/music/%1.mp3").arg(i), 3);
  choice->RandomSelect10ActionExecute();
  EXPECT_EQ(queued().size(), 3);
  EXPECT_TRUE(isOn(kRandomBetweenAlbums));
}

TEST_F(AutoChoiceTest, RandomPlayQueuesTheCategoryInRandomOrderSkippingWhatCannotPlay) {
  QList<TSongPtr> playable;
  for (int i = 0; i < 4; ++i) playable << addSong(QStringLiteral("/music/ok%1.mp3").arg(i));
  const TSongPtr alreadyQueued = addSong(QStringLiteral("/music/queued.mp3"));
  const TSongPtr playing = addSong(QStringLiteral("/music/playing.mp3"));
  const TSongPtr silent = addSong(QStringLiteral("/music/silent.mp3"), QStringLiteral("Music"), 0);
  const TSongPtr gone = addSong(QStringLiteral("/music/gone.mp3"));
  existing.remove(gone->GetFileName());
  start->StoreCurrentSong(playing);
  const QList<TSongPtr> shown = QList<TSongPtr>{alreadyQueued, playing, silent, gone} + playable;

  QSet<QString> firsts;
  for (int round = 0; round < 100; ++round) {
    clearQueue();
    admit({alreadyQueued});
    screen.hints.clear();
    choice->Randomplay1Click(shown);
    const QList<TSongPtr> songs = queued();
    ASSERT_EQ(songs.size(), 5);
    EXPECT_EQ(paths(songs.mid(1)), paths(playable));
    EXPECT_EQ(missingPaths(), QStringList{gone->GetFileName()});
    firsts.insert(songs.at(1)->GetFileName());
  }
  EXPECT_EQ(firsts.size(), 4);
  for (const TSongPtr& song : playable) EXPECT_TRUE(song->IsRandomSong());
  EXPECT_FALSE(alreadyQueued->IsRandomSong());
  EXPECT_FALSE(silent->IsRandomSong());
  EXPECT_FALSE(playing->IsRandomSong());

  clearQueue();
  choice->Randomplay1Click({});
  EXPECT_TRUE(queued().isEmpty());
}

}  // namespace
