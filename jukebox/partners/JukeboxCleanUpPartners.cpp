/*
 * Turns the steps of emptying the library into calls on the window, the views, the tree and the
 * player. The order of the steps is the caller's; the paired ones, stopping and restoring the tick
 * and beginning and ending the update, must be matched there. Steps that need the playback do
 * nothing until a player has been set.
 */
#include "jukebox/partners/JukeboxCleanUpPartners.h"

#include "controls/TBrowseTree.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

bool JukeboxCleanUpPartners::StopSecondTimer() { return window_.StopTick(); }

// wasRunning is meant to be what StopSecondTimer returned, so that a tick that stood still before
// stays so.
void JukeboxCleanUpPartners::RestoreSecondTimer(bool wasRunning) { window_.RestoreTick(wasRunning); }

void JukeboxCleanUpPartners::StopReaders() {
  views_.StopCoverReader();
  window_.PlaylistManager()->StopAndWaitForPlaylistThread();
}

void JukeboxCleanUpPartners::StopCurrentSong() {
  if (player_) player_->Loop().StopCurrentSong();
}

void JukeboxCleanUpPartners::BeginUpdate() { views_.BeginBrowserUpdate(); }

void JukeboxCleanUpPartners::EndUpdate() { views_.EndBrowserUpdate(); }

void JukeboxCleanUpPartners::ClearHistoryAndQueue() {
  if (!player_) return;
  player_->Start().ClearHistory();
  PlayQueue& queue = player_->Queue();
  // The queue is emptied under its song lock; nothing between lock and unlock returns early, so
  // the lock is given back.
  queue.LockSongs();
  queue.ClearQueue();
  queue.UnlockSongs();
}

void JukeboxCleanUpPartners::FreePreview() {
  // Freeing a stream that does not run costs nothing, so no switch is asked.
  if (player_) player_->Engine().FreePreview();
}

void JukeboxCleanUpPartners::ClearSongList() { views_.ClearSongList(); }

void JukeboxCleanUpPartners::ClearTree(int rootIndex, bool remove) {
  TBrowseTree& tree = library_.Tree();
  // A negative index means the whole tree, whatever remove says: (-1, false) clears everything,
  // (2, true) removes sub-library 2, and (2, false) only clears it.
  if (rootIndex < 0) {
    tree.Clear(true);
  } else if (remove) {
    tree.RemoveSubLibrary(rootIndex, true);
  } else {
    tree.ClearSubLibrary(rootIndex);
  }
}

void JukeboxCleanUpPartners::ClearPlayedSongs() {
  if (player_) player_->Start().PlayedList().clear();
}

void JukeboxCleanUpPartners::ReloadPlaylist() { window_.PlaylistManager()->ReloadPlaylist(); }

void JukeboxCleanUpPartners::RefreshPlaylistManager() { window_.PlaylistManager()->RefreshChangedLibrary(); }
