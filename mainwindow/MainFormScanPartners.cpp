#include "mainwindow/MainFormScanPartners.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "library/LibraryImport.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/QueueHint.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

// The layout the library is shown in (the settings dialog's): a scan must file songs alike.
int MainFormScanPartners::SortMode() const { return GetFactory()->GetSettingsForm()->LibraryViewMode(); }

void MainFormScanPartners::StopReaders() {
  form_.ui_->QuivLibraryControl->StopAndWaitForCoverThread();
  form_.PlaylistManager()->StopAndWaitForPlaylistThread();
  if (TAudioHandler* engine = GetFactory()->GetAudioHandler()) engine->FreePreview();
}

void MainFormScanPartners::ClearSongList() {
  form_.ui_->QuivSongControl->SetSongs(nullptr, -1, false);
  WindowParking::Park(GetFactory()->GetCoverForm());
}

bool MainFormScanPartners::IsCurrentSong(const TSongPtr& song) {
  return form_.player_ && form_.player_->Start().CurrentSong() == song;
}

void MainFormScanPartners::LockQueue() { form_.Player().Queue().LockSongs(); }

void MainFormScanPartners::UnlockQueue() { form_.Player().Queue().UnlockSongs(); }

void MainFormScanPartners::RemoveFromQueue(const TSongPtr& song) {
  PlayQueue& queue = form_.Player().Queue();
  if (queue.IsSongInQueue(song)) queue.RemoveFromQueue(song);
}

void MainFormScanPartners::RefreshPlaylistManager() { form_.PlaylistManager()->RefreshChangedLibrary(); }

// The root commands gave up the dialog's controls while the scan ran.
void MainFormScanPartners::AfterScan() { GetFactory()->GetSettingsForm()->EnableControls(); }

void MainFormScanPartners::Hint(const QString& title, const QString& text) {
  form_.ShowQueueHint(title, text, QStringLiteral("0"), QueueHint::kLastingMs);
}
