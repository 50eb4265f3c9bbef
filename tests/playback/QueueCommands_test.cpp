// The queue commands through the product's playback wiring on the "No sound"
// device: play a category or a song now, play the previous song again, a
// previous-songs item, skip a queued song, select and de-select a category.
// The window's tick is the play loop's steps, run when a command asks for it.

#include <gtest/gtest.h>

#include <QFile>

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "platform/log/Log.h"
#include "playback/QueueCommands.h"
#include "tests/playback/PlayControlFixture.h"

using WindowList = PlayerWindow::ListKind;
using queuetest::titlesOf;

namespace {

// Drives the queue commands against a real queue, play loop and song start, with the window, tick,
// hints and password prompts scripted by the fixture. A test first sets up what plays, what is
// queued and which list was last active, then calls one command. Its effect shows in the queued
// titles, the current song or playRightAwaySong, a request that a later PlaySteps turns into a
// queued and then a playing song.
class QueueCommandsTest : public PlayControlTest {
 protected:
  void SetUp() override {
    PlayControlTest::SetUp();
    // Destroys the fixture's option model before the new one is built; assignment alone would
    // construct the new model while the old one still lives.
    options.reset();
    options = std::make_unique<TOptionListModel>(
        QStringList{OptionCaption::kFadeBetweenSongs, OptionCaption::kEnableDeselectAllMenu,
                    OptionCaption::kAllowDuplicatesInQueue});
    // The identity function keeps the captions as they are, so no row depends on a translation.
    options->TranslateRows([](const QString& text) { return text; });
    // With this option off, PlayNowClick and SelectAllClick do nothing, as the last test checks.
    OptionFlags::setProperty(OptionCaption::kEnableDeselectAllMenu, true);
    commands = &playback->Commands();
    // Lets a tick requested by a command run this loop's steps within the click, so a test can see
    // the song start without calling PlaySteps itself.
    ticks.tickLoop = loop;
  }

  // A category of songs the song list shows, chosen in the library browser.
  QList<TSongPtr> category(const QStringList& names) {
    // The last active list decides what a command works on: LibraryBrowser means all shown songs,
    // SongList only the selected one.
    QList<TSongPtr> songs;
    for (const QString& name : names) songs << song(name, 20.0, false);
    screen.lastActiveList = WindowList::LibraryBrowser;
    screen.shownListSongs = songs;
    return songs;
  }
  // A guest's pick that started and so entered the history.
  TSongPtr pickPlayed(const QString& name) {
    TSongPtr s = song(name, 20.0);
    play(s);
    return s;
  }
  // Covers queued, ready and pending songs in that order, so a pick still waiting for its scan
  // would show here too.
  QStringList queued() { return titlesOf(queue->GetAllSongs()); }

  QueueCommands* commands = nullptr;
};

TEST_F(QueueCommandsTest, PlayNowOfACategoryStartsItsFirstSongAndQueuesTheRestInFront) {
  play(song(QStringLiteral("P"), 20.0));
  // X is there to show the order: B and C must land before it, not behind.
  admit({song(QStringLiteral("X"), 20.0)});
  const QList<TSongPtr> abc = category({"A", "B", "C"});

  commands->PlayNowClick();

  EXPECT_EQ(start->CurrentSong(), abc[0]) << "A starts at once";
  EXPECT_EQ(queued(), (QStringList{"B", "C", "X"}));
  EXPECT_EQ(ticks.secondTicks, 1);
  EXPECT_TRUE(ticks.secondTimerOn) << "the tick runs again";
  EXPECT_FALSE(abc[1]->IsRandomSong());
}

TEST_F(QueueCommandsTest, PlayNowWithAMissingFileQueuesTheOthersShowsWhyAndLetsTheSongPlayOn) {
  const TSongPtr playing = play(song(QStringLiteral("P"), 20.0));
  admit({song(QStringLiteral("X"), 20.0)});
  const QList<TSongPtr> abc = category({"A", "B", "C"});
  // One missing file changes the outcome for the whole category: A is queued rather than started,
  // and P is not cut.
  ASSERT_TRUE(QFile::remove(abc[1]->GetFileName()));

  commands->PlayNowClick();

  EXPECT_EQ(start->CurrentSong(), playing);
  EXPECT_EQ(queued(), (QStringList{"A", "C", "X"}));
  ASSERT_FALSE(screen.hints.isEmpty());
  EXPECT_EQ(screen.hints.last().title, marked("Error occured!"));
  EXPECT_EQ(screen.hints.last().text, marked("Song not found! Path:") + " " + abc[1]->GetFileName());
}

TEST_F(QueueCommandsTest, PlayNowFromTheSongListPlaysItsSelectionAtTheNextTickAndNothingWithout) {
  const TSongPtr playing = play(song(QStringLiteral("P"), 20.0));
  screen.lastActiveList = WindowList::SongList;
  commands->PlayNowClick();
  loop->PlaySteps();
  EXPECT_EQ(start->CurrentSong(), playing) << "nothing selected: nothing";
  EXPECT_TRUE(queued().isEmpty());

  screen.selectedListSong = song(QStringLiteral("S"), 20.0, false);
  commands->PlayNowClick();
  // The click only stores the request. The first tick puts S in the queue and cuts P, the second
  // takes S from the queue and starts it.
  EXPECT_EQ(start->State().playRightAwaySong, screen.selectedListSong);
  loop->PlaySteps();
  EXPECT_EQ(queued(), QStringList{"S"}) << "queued at the front, the current song cut";
  loop->PlaySteps();
  EXPECT_EQ(start->CurrentSong(), screen.selectedListSong);
}

TEST_F(QueueCommandsTest, PlayPreviousTakesThePickBeforeTheCurrentOneOrTheNewest) {
  const TSongPtr g1 = pickPlayed(QStringLiteral("G1"));
  const TSongPtr g2 = pickPlayed(QStringLiteral("G2"));
  // The history runs newest first, so "before" means one index further: from G2 at 0 to G1 at 1.
  // Past the end, or for a song outside the history, the choice falls back to index 0.
  ASSERT_EQ(start->HistoryList(), (QList<TSongPtr>{g2, g1}));
  const TSongPtr chosen = LoopTestSong(QStringLiteral("R"), g1->GetFileName(), 20, true);
  const struct {
    const char* name;
    TSongPtr current;
    TSongPtr expected;
  } cases[] = {{"the newest pick plays", g2, g1}, {"the oldest plays", g1, g2}, {"the player's choice plays", chosen, g2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start->StoreCurrentSong(c.current);
    // Cleared so that a case cannot pass on the song left by the previous one.
    start->State().playRightAwaySong.reset();
    commands->playPreviousSongClick();
    EXPECT_EQ(start->State().playRightAwaySong, c.expected);
  }
  EXPECT_TRUE(Log::memory().toText().contains("Previous song selected <" + g1->GetFileName() + ">"));
}

TEST_F(QueueCommandsTest, APreviousSongsItemWhileNothingPlaysIsQueuedInFrontWithoutASkip) {
  const TSongPtr g1 = pickPlayed(QStringLiteral("G1"));
  loop->StopCurrentSong();
  start->State().songPlaying = false;
  admit({song(QStringLiteral("X"), 20.0)});
  // Prompts are compared with this count rather than zero, so any asked during the setup do not
  // matter.
  const int promptsBefore = access.prompts;
  commands->PreviousSongActionExecute(g1);
  EXPECT_EQ(queued(), (QStringList{"G1", "X"}));
  EXPECT_EQ(access.prompts, promptsBefore) << "no skip, so no question";
  loop->PlaySteps();
  EXPECT_EQ(start->CurrentSong(), g1);
}

TEST_F(QueueCommandsTest, SkipRemovesTheQueuedSongOfThatPlaceOnlyWithThePassword) {
  admit({song("X1", 20.0), song("X2", 20.0), song("X3", 20.0)});
  // Grants no more passwords than were already asked for, so the next prompt is refused.
  access.passwordsGranted = access.prompts;
  commands->SkipQueuedSongClick(1);
  EXPECT_EQ(queued(), (QStringList{"X1", "X2", "X3"})) << "refused";
  access.passwordsGranted = 1000;
  // Places count from zero, so 1 is X2.
  commands->SkipQueuedSongClick(1);
  EXPECT_EQ(queued(), (QStringList{"X1", "X3"}));
}

TEST_F(QueueCommandsTest, SelectAllTwiceAddsEachSongOnceAndCostsACreditEach) {
  category({"A", "B", "C"});
  queue->SetCreditMode(true);
  queue->SetCredit(5);
  startScanner();
  commands->SelectAllClick();
  // The scanner is already running, so the first picks may be pending or ready by now; either way
  // they must not be added or charged again. Credit goes from 5 to 2, not to -1.
  commands->SelectAllClick();
  ASSERT_TRUE(waitForScanner());
  admitReady();
  EXPECT_EQ(titlesOf(queue->Songs()), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(queue->Credit(), 2);
}

TEST_F(QueueCommandsTest, DeSelectAllRemovesTheAdmittedSongsOfTheListAndLeavesPendingOnes) {
  const QList<TSongPtr> abc = category({"A", "B", "C"});
  admit({abc[0], song(QStringLiteral("X"), 20.0), abc[2]});
  // B is picked but never stepped through admission, so it is still pending when the list is
  // de-selected.
  pick({abc[1]});
  commands->DeSelectAllClick();
  EXPECT_EQ(titlesOf(queue->Songs()), QStringList{"X"});
  EXPECT_EQ(titlesOf(queue->PendingSongs()), QStringList{"B"});
}

TEST_F(QueueCommandsTest, DuringAScanOrWithTheOptionOffTheCommandsDoNothing) {
  const TSongPtr g1 = pickPlayed(QStringLiteral("G1"));
  category({"A", "B"});
  LibraryScanMode.store(1);
  commands->playPreviousSongClick();
  commands->PreviousSongActionExecute(g1);
  EXPECT_FALSE(start->State().playRightAwaySong);
  EXPECT_TRUE(queued().isEmpty());
  // Scan mode is global and must be off again here, or it could hide whether the option alone
  // blocks the next two commands, and it would leak into later tests.
  LibraryScanMode.store(0);
  OptionFlags::setProperty(OptionCaption::kEnableDeselectAllMenu, false);
  commands->PlayNowClick();
  commands->SelectAllClick();
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_EQ(start->CurrentSong(), g1);
}

}  // namespace
