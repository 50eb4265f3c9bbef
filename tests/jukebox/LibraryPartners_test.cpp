// The library's partners built from the library, the real playback and fakes
// of the screen only: no window exists. Those made before the playback leave
// it alone until they are told of it, then act on the player's own queue and
// lists; the root commands clean up through the partners they are given.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>

#include "controls/TBrowseTree.h"
#include "jukebox/partners/JukeboxCleanUpPartners.h"
#include "jukebox/partners/JukeboxDurationCache.h"
#include "jukebox/partners/JukeboxRootLibrary.h"
#include "jukebox/partners/JukeboxScanPartners.h"
#include "library/LibraryCleanUpPartners.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/MusicRoots.h"
#include "settings/TSettingsForm.h"
#include "tests/jukebox/RecordingLibraryViews.h"
#include "tests/library/FakeScanPartners.h"
#include "tests/library/IdleEditPartners.h"
#include "tests/playback/PlayerFixture.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

using queuetest::makeSong;
using queuetest::titlesOf;

// Records the clean-up's steps.
struct RecordingCleanUp : LibraryCleanUpPartners {
  // One list for all the calls, so a test can compare the positions of two steps as well as look
  // for one.
  QStringList steps;
  // The result is meant to be handed back to RestoreSecondTimer, which ignores it in this
  // recorder.
  bool StopSecondTimer() override {
    steps << QStringLiteral("stop tick");
    return false;
  }
  void RestoreSecondTimer(bool) override { steps << QStringLiteral("restore tick"); }
  void StopReaders() override { steps << QStringLiteral("stop readers"); }
  void StopCurrentSong() override { steps << QStringLiteral("stop song"); }
  void BeginUpdate() override { steps << QStringLiteral("begin"); }
  void EndUpdate() override { steps << QStringLiteral("end"); }
  void ClearHistoryAndQueue() override { steps << QStringLiteral("clear queue"); }
  void FreePreview() override { steps << QStringLiteral("free preview"); }
  void ClearSongList() override { steps << QStringLiteral("clear songs"); }
  // Both arguments are written into the step, so a call with index 0 and remove set reads "clear
  // tree 0 remove" and a wrong index or flag shows up in the text.
  void ClearTree(int rootIndex, bool remove) override {
    steps << QStringLiteral("clear tree %1 %2").arg(rootIndex).arg(remove ? "remove" : "keep");
  }
  void ClearPlayedSongs() override { steps << QStringLiteral("clear played"); }
  void ReloadPlaylist() override { steps << QStringLiteral("reload playlist"); }
  void RefreshPlaylistManager() override { steps << QStringLiteral("refresh playlists"); }
};

class LibraryPartnersTest : public PlayerTest {
 protected:
  // The library is built before the clean-up partners, which take a reference to it. Neither set
  // of partners is given the playback here, so each test starts in the state before they are told.
  void SetUp() override {
    PlayerTest::SetUp();
    library = std::make_unique<MainLibrary>(*browser, roots, libraryScans, libraryEdits, durations);
    dialog = std::make_unique<TSettingsForm>();
    scan = std::make_unique<JukeboxScanPartners>(views, views, *dialog);
    cleanUp = std::make_unique<JukeboxCleanUpPartners>(*library, views, views);
  }

  // The partners go before the library they work on, and the base fixture comes last because they
  // may still hold a pointer to its playback.
  void TearDown() override {
    cleanUp.reset();
    scan.reset();
    library.reset();
    dialog.reset();
    PlayerTest::TearDown();
  }

  // Passes plain pointers, so the playback must outlive both partners. It is a step of its own so
  // that a test can act before it as well as after it.
  void tellPlayer() {
    scan->SetPlayer(playback.get());
    cleanUp->SetPlayer(playback.get());
  }

  ScopedProcessValues processValues;
  std::unique_ptr<TSettingsForm> dialog;
  MusicRoots roots;
  FakeScanPartners libraryScans;
  IdleEditPartners libraryEdits;
  JukeboxDurationCache durations{lists};
  RecordingLibraryViews views;
  std::unique_ptr<MainLibrary> library;
  std::unique_ptr<JukeboxScanPartners> scan;
  std::unique_ptr<JukeboxCleanUpPartners> cleanUp;
};

// The step runs twice on the same songs, first without a playback and then with one. The two
// expected values describe the state after the second run only.
struct PlaybackRow {
  const char* name;
  std::function<void(LibraryPartnersTest&, JukeboxScanPartners&, JukeboxCleanUpPartners&, const TSongPtr&)>
      step;
  QStringList queueAfter;
  int playedAfter;
};

class LibraryPartnersPlayback : public LibraryPartnersTest,
                                public ::testing::WithParamInterface<PlaybackRow> {};

TEST_P(LibraryPartnersPlayback, LeaveThePlaybackAloneUntilToldThenActOnTheQueueAndLists) {
  const PlaybackRow& row = GetParam();
  const TSongPtr a = makeSong(QStringLiteral("A"));
  const TSongPtr b = makeSong(QStringLiteral("B"));
  const TSongPtr c = makeSong(QStringLiteral("C"));
  // Three songs are queued but only A and C count as played, so the queue and the played list have
  // different sizes and a step that empties the wrong one is noticed.
  admit({a, b, c});
  start->PlayedList() = {a, c};

  row.step(*this, *scan, *cleanUp, b);
  // The first run must change nothing, which also means the second run starts from the same queue
  // of A, B and C.
  EXPECT_EQ(titlesOf(queue->GetAllSongs()), (QStringList{"A", "B", "C"})) << "before the playback is told";
  EXPECT_EQ(start->PlayedList().size(), 2);
  // With no playback known, even a null song must not pass as the current one.
  EXPECT_FALSE(scan->IsCurrentSong(nullptr));

  tellPlayer();
  row.step(*this, *scan, *cleanUp, b);
  EXPECT_EQ(titlesOf(queue->GetAllSongs()), row.queueAfter);
  EXPECT_EQ(start->PlayedList().size(), row.playedAfter);
  // The playback's own current song is the question here, so the answer can only turn to yes
  // through the pointer just handed over.
  EXPECT_TRUE(scan->IsCurrentSong(start->CurrentSong()));
}

INSTANTIATE_TEST_SUITE_P(Steps, LibraryPartnersPlayback,
                         ::testing::Values(PlaybackRow{"ScanTakesAVanishedSongOutOfTheQueue",
                                                       [](LibraryPartnersTest&, JukeboxScanPartners& scan,
                                                          JukeboxCleanUpPartners&, const TSongPtr& song) {
                                                         // The removal is done between locking and unlocking
                                                         // the queue. The first run makes the same three
                                                         // calls without a playback, so they must also work
                                                         // then. In the second run B goes, leaving A and C,
                                                         // while the played list keeps its two songs.
                                                         scan.LockQueue();
                                                         scan.RemoveFromQueue(song);
                                                         scan.UnlockQueue();
                                                       },
                                                       {"A", "C"},
                                                       2},
                                           PlaybackRow{"ScanLeavesASongNotQueued",
                                                       [](LibraryPartnersTest&, JukeboxScanPartners& scan,
                                                          JukeboxCleanUpPartners&, const TSongPtr&) {
                                                         scan.LockQueue();
                                                         // D is made on the spot and was never admitted, so
                                                         // the removal finds no match and all three songs
                                                         // stay.
                                                         scan.RemoveFromQueue(makeSong(QStringLiteral("D")));
                                                         scan.UnlockQueue();
                                                       },
                                                       {"A", "B", "C"},
                                                       2},
                                           PlaybackRow{"CleanUpEmptiesTheQueue",
                                                       [](LibraryPartnersTest&, JukeboxScanPartners&,
                                                          JukeboxCleanUpPartners& cleanUp, const TSongPtr&) {
                                                         // The queue ends up empty, yet the played list keeps
                                                         // its two songs because ClearPlayedSongs is the call
                                                         // that empties it.
                                                         cleanUp.ClearHistoryAndQueue();
                                                       },
                                                       {},
                                                       2},
                                           PlaybackRow{"CleanUpForgetsThePlayedSongs",
                                                       [](LibraryPartnersTest&, JukeboxScanPartners&,
                                                          JukeboxCleanUpPartners& cleanUp,
                                                          const TSongPtr&) { cleanUp.ClearPlayedSongs(); },
                                                       {"A", "B", "C"},
                                                       0}),
                         [](const ::testing::TestParamInfo<PlaybackRow>& info) {
                           // GoogleTest makes this part of the test's name, so each row's name
                           // must be unique and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST_F(LibraryPartnersTest, TheRootCommandsChangeTheLibrarysTreeAndCleanUpThroughTheirPartners) {
  RecordingCleanUp recorded;
  JukeboxRootLibrary rootLibrary(*library, views, recorded);
  rootLibrary.AddSubLibrary(QStringLiteral("First"));
  rootLibrary.AddSubLibrary(QStringLiteral("Second"));
  EXPECT_EQ(library->Tree().GetLibraries().Count(), 2);

  // Adding the two libraries may have left calls of its own, so the record is emptied to see only
  // what the next command does.
  views.calls.clear();
  rootLibrary.ShowSubLibrary(1, false);
  EXPECT_EQ(views.calls, (QStringList{"begin", "end"})) << "the browser repaints once, after the change";

  // The clean-up goes to the recorder, which notes the step but removes nothing. The tree
  // therefore still has both libraries when the real partners are tried below.
  rootLibrary.CleanUpSongs(0, true);
  EXPECT_TRUE(recorded.steps.contains(QStringLiteral("clear tree 0 remove")))
      << recorded.steps.join(u'|').toStdString();
  EXPECT_LT(recorded.steps.indexOf(QStringLiteral("stop readers")),
            recorded.steps.indexOf("clear tree 0 remove"));

  // The jukebox's clean-up partners act on the library's own tree.
  tellPlayer();
  cleanUp->ClearTree(0, true);
  // Two libraries were added and the one at index 0 has now been removed, so one is left.
  EXPECT_EQ(library->Tree().GetLibraries().Count(), 1);
  views.calls.clear();
  // The stop reports true, and handing true to the restore is what gives "restart tick" in the
  // list below.
  EXPECT_TRUE(cleanUp->StopSecondTimer());
  cleanUp->RestoreSecondTimer(true);
  cleanUp->BeginUpdate();
  cleanUp->ClearSongList();
  cleanUp->EndUpdate();
  EXPECT_EQ(views.calls, (QStringList{"stop tick", "restart tick", "begin", "clear songs", "end"}));
}

}  // namespace

// A re-import stops and forgets the song playing: at once on the GUI thread,
// posted to it from the import's thread, which never waits for the player.
TEST_F(LibraryPartnersTest, AnImportStopsAndForgetsTheSongPlayingFromEitherThread) {
  tellPlayer();
  // Each round stores a new song, because the round before it has made the playback forget its
  // own.
  for (const bool onImportThread : {false, true}) {
    start->StoreCurrentSong(makeSong(QStringLiteral("Playing")));
    ASSERT_TRUE(start->CurrentSong());
    if (onImportThread) {
      std::unique_ptr<QThread> importThread(QThread::create([this] { scan->StopCurrentSongForImport(); }));
      importThread->start();
      // This wait blocks the GUI thread, so no posted call can run meanwhile. An import thread
      // that waited for the player would never finish, and the assertion would fail after ten
      // seconds.
      ASSERT_TRUE(importThread->wait(10000));
      // The posted call runs only once the GUI thread handles events again, which this macro does
      // while it repeats the check. A plain check here could come too early.
      QTRY_VERIFY_WITH_TIMEOUT(!start->CurrentSong(), 10000);
    } else {
      scan->StopCurrentSongForImport();
      // On the GUI thread the song must be gone when the call returns, so no events are handled
      // before the check.
      EXPECT_FALSE(start->CurrentSong());
    }
  }
}
