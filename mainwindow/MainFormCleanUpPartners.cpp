/*
 * Carries out the separate steps of emptying the library on the tick, readers, views, tree, queue
 * and playlist manager. The order of the steps is the caller's, and BeginUpdate and EndUpdate have
 * to be paired around the changes. Steps that need the player do nothing while there is none.
 */
#include "mainwindow/MainFormCleanUpPartners.h"

#include "controls/TBrowseTree.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

// The result belongs in the wasRunning argument of RestoreSecondTimer, so that a tick already
// stopped before is not started by accident.
bool MainFormCleanUpPartners::StopSecondTimer() { return window_.StopTick(); }

void MainFormCleanUpPartners::RestoreSecondTimer(bool wasRunning) { window_.RestoreTick(wasRunning); }

void MainFormCleanUpPartners::StopReaders() {
  views_.StopCoverReader();
  // This blocks the calling thread until the playlist thread is done.
  window_.PlaylistManager()->StopAndWaitForPlaylistThread();
}

void MainFormCleanUpPartners::StopCurrentSong() {
  if (player_) player_->Loop().StopCurrentSong();
}

void MainFormCleanUpPartners::BeginUpdate() { views_.BeginBrowserUpdate(); }

void MainFormCleanUpPartners::EndUpdate() { views_.EndBrowserUpdate(); }

void MainFormCleanUpPartners::ClearHistoryAndQueue() {
  if (!player_) return;
  player_->Start().ClearHistory();
  PlayQueue& queue = player_->Queue();
  // The lock spans the clearing, so code that takes the same lock never meets a half-emptied
  // queue.
  queue.LockSongs();
  queue.ClearQueue();
  queue.UnlockSongs();
}

void MainFormCleanUpPartners::FreePreview() {
  // Freeing a stream that does not run costs nothing, so no switch is asked.
  if (player_) player_->Engine().FreePreview();
}

void MainFormCleanUpPartners::ClearSongList() { views_.ClearSongList(); }

void MainFormCleanUpPartners::ClearTree(int rootIndex, bool remove) {
  TBrowseTree& tree = library_.Tree();
  // A negative index means the whole tree, whatever remove says: (-1, false) clears everything,
  // (2, true) takes sub-library 2 out, and (2, false) just empties it.
  if (rootIndex < 0) {
    tree.Clear(true);
  } else if (remove) {
    tree.RemoveSubLibrary(rootIndex, true);
  } else {
    tree.ClearSubLibrary(rootIndex);
  }
}

void MainFormCleanUpPartners::ClearPlayedSongs() {
  if (player_) player_->Start().PlayedList().clear();
}

void MainFormCleanUpPartners::ReloadPlaylist() { window_.PlaylistManager()->ReloadPlaylist(); }

void MainFormCleanUpPartners::RefreshPlaylistManager() { window_.PlaylistManager()->RefreshChangedLibrary(); }
