/*
 * Checks the order in which the library clean-up takes its steps and how the move menus are
 * filled. A recording partner turns each callback into a short text, so comparing one list covers
 * both which steps ran and in what order. The scan mode is a process-wide variable that the
 * clean-up test sets before the call and puts back to 0 after it. The menu test needs no partner:
 * it fills one QMenu repeatedly and reads its actions back.
 */
#include "library/LibraryCleanUp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "core/LibraryScanMode.h"
#include "library/LibraryCleanUpPartners.h"
#include "library/MoveMenus.h"

namespace {
// Records every step of the clean-up in the order it is taken.
struct RecordingCleanUpPartners : LibraryCleanUpPartners {
  QStringList calls;
  bool timerRunning = true;

  // The answer must come back through RestoreSecondTimer at the end, so with timerRunning false
  // the record holds "timer off" twice.
  bool StopSecondTimer() override {
    calls << "timer off";
    return timerRunning;
  }
  void RestoreSecondTimer(bool wasRunning) override {
    calls << QString("timer %1").arg(wasRunning ? "on" : "off");
  }
  void StopReaders() override { calls << "readers"; }
  void StopCurrentSong() override { calls << "song"; }
  void BeginUpdate() override { calls << "begin"; }
  void EndUpdate() override { calls << "end"; }
  void ClearHistoryAndQueue() override { calls << "queue"; }
  void FreePreview() override { calls << "preview"; }
  void ClearSongList() override { calls << "song list"; }
  // The bool is written as a number: index 2 with remove true is recorded as "clear 2 1".
  void ClearTree(int index, bool remove) override { calls << QString("clear %1 %2").arg(index).arg(remove); }
  void ClearPlayedSongs() override { calls << "played"; }
  void ReloadPlaylist() override { calls << "reload"; }
  void RefreshPlaylistManager() override { calls << "refresh"; }
};
}  // namespace

// Readers stop before anything is emptied, the tree goes inside the update
// bracket, and the playlist is read again only when no scan refills first;
// the timer gets back the state it had.
TEST(LibraryCleanUp, StopsReadersBeforeEmptyingAndReloadsOnlyWithoutScan) {
  const struct {
    int scanMode;
    bool timerRunning;
  } cases[] = {{0, true}, {1, true}, {0, false}};
  for (const auto& c : cases) {
    RecordingCleanUpPartners partners;
    partners.timerRunning = c.timerRunning;
    LibraryScanMode = c.scanMode;
    LibraryCleanUp::CleanUpSongs(2, true, partners);
    LibraryScanMode = 0;
    QStringList expected = {"timer off", "readers",   "song",      "begin",  "queue",
                            "preview",   "song list", "clear 2 1", "played", "end"};
    if (c.scanMode == 0)
      expected << "reload"
               << "refresh";
    expected << (c.timerRunning ? "timer on" : "timer off");
    EXPECT_EQ(partners.calls, expected) << c.scanMode << c.timerRunning;
  }
}

TEST(MoveMenus, ItemsAreRootNamesInRootOrder) {
  QMenu menu;
  FillMoveMenu(&menu, {"Rock", "R&B"});
  // The second fill has to replace the first; appending would give 5 items instead of 3.
  FillMoveMenu(&menu, {"Rock", "R&B", "Pop"});
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 3);
  // Qt reads a single & in a menu text as a mnemonic marker, so the name needs a doubled one to
  // show as written.
  EXPECT_EQ(items[1]->text(), "R&&B");
  EXPECT_EQ(MoveMenuTargetIndex(items[2]), 2);
  // The menu's own action is not a filled item, so it gives -1 and not a root index.
  EXPECT_EQ(MoveMenuTargetIndex(menu.menuAction()), -1);
  EXPECT_TRUE(menu.isEnabled());
  FillMoveMenu(&menu, {});
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_FALSE(menu.isEnabled()) << "no roots: nowhere to move to";
}
