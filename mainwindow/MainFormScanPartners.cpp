/*
 * Lets a folder scan quieten the window, work on the play queue and report back. The player may be
 * absent: the queue calls then do nothing and no song counts as current, while the views, the
 * window and the settings are used without a test. Locking is left to the scan, which must pair
 * LockQueue with UnlockQueue.
 */
#include "mainwindow/MainFormScanPartners.h"

#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/TPlaylistManagerForm.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/QueueHint.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

// The layout the library is shown in (the settings dialog's): a scan must file songs alike.
int MainFormScanPartners::SortMode() const { return settings_.LibraryViewMode(); }

// The playlist manager's thread is waited for, so this call can block until that thread ends.
// Freeing the preview is the one step that needs a player.
void MainFormScanPartners::StopReaders() {
  views_.StopCoverReader();
  window_.PlaylistManager()->StopAndWaitForPlaylistThread();
  if (player_) player_->Engine().FreePreview();
}

void MainFormScanPartners::ClearSongList() { views_.ClearSongList(); }

// Without a player the answer is false, even for a null song.
bool MainFormScanPartners::IsCurrentSong(const TSongPtr& song) {
  return player_ && player_->Start().CurrentSong() == song;
}

void MainFormScanPartners::LockQueue() {
  if (player_) player_->Queue().LockSongs();
}

void MainFormScanPartners::UnlockQueue() {
  if (player_) player_->Queue().UnlockSongs();
}

// Takes no lock itself. A song that is not queued is passed over, so the scan may offer any song
// it drops.
void MainFormScanPartners::RemoveFromQueue(const TSongPtr& song) {
  if (!player_) return;
  PlayQueue& queue = player_->Queue();
  if (queue.IsSongInQueue(song)) queue.RemoveFromQueue(song);
}

void MainFormScanPartners::RefreshPlaylistManager() { window_.PlaylistManager()->RefreshChangedLibrary(); }

// The root commands gave up the dialog's controls while the scan ran.
void MainFormScanPartners::AfterScan() { settings_.EnableControls(); }

void MainFormScanPartners::Hint(const QString& title, const QString& text) {
  window_.ShowQueueHint(title, text, QStringLiteral("0"), QueueHint::kLastingMs);
}
