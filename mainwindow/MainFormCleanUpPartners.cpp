#include "mainwindow/MainFormCleanUpPartners.h"

#include <QTimer>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "ui_TMainForm.h"

bool MainFormCleanUpPartners::StopSecondTimer() {
  const bool running = form_.secondTimer_->isActive();
  if (running) form_.DisableSecondTimer();
  return running;
}

void MainFormCleanUpPartners::RestoreSecondTimer(bool wasRunning) {
  if (wasRunning) form_.EnableSecondTimer();
}

void MainFormCleanUpPartners::StopReaders() {
  form_.ui_->QuivLibraryControl->StopAndWaitForCoverThread();
  form_.PlaylistManager()->StopAndWaitForPlaylistThread();
}

void MainFormCleanUpPartners::StopCurrentSong() {
  if (form_.player_) form_.player_->Loop().StopCurrentSong();
}

void MainFormCleanUpPartners::BeginUpdate() { form_.ui_->QuivLibraryControl->BeginUpdate(); }

void MainFormCleanUpPartners::EndUpdate() { form_.ui_->QuivLibraryControl->EndUpdate(); }

void MainFormCleanUpPartners::ClearHistoryAndQueue() {
  if (form_.player_) form_.player_->Start().ClearHistory();
  PlayQueue* queue = &form_.Player().Queue();
  queue->LockSongs();
  queue->ClearQueue();
  queue->UnlockSongs();
}

void MainFormCleanUpPartners::FreePreview() {
  // Freeing a stream that does not run costs nothing, so no switch is asked.
  if (TAudioHandler* engine = GetFactory()->GetAudioHandler()) engine->FreePreview();
}

void MainFormCleanUpPartners::ClearSongList() {
  form_.ui_->QuivSongControl->SetSongs(nullptr, -1, false);
  WindowParking::Park(GetFactory()->GetCoverForm());
}

void MainFormCleanUpPartners::ClearTree(int rootIndex, bool remove) {
  TBrowseTree& tree = form_.Library().Tree();
  if (rootIndex < 0) {
    tree.Clear(true);
  } else if (remove) {
    tree.RemoveSubLibrary(rootIndex, true);
  } else {
    tree.ClearSubLibrary(rootIndex);
  }
}

void MainFormCleanUpPartners::ClearPlayedSongs() {
  if (form_.player_) form_.player_->Start().PlayedList().clear();
}

void MainFormCleanUpPartners::ReloadPlaylist() { form_.PlaylistManager()->ReloadPlaylist(); }

void MainFormCleanUpPartners::RefreshPlaylistManager() { form_.PlaylistManager()->RefreshChangedLibrary(); }
