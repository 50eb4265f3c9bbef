#include "mainwindow/MainFormEditPartners.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ShowMessageDialog.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEdits.h"
#include "library/LibraryExport.h"
#include "library/LibraryImport.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "settings/TSettingsForm.h"

// The layout the import and the scans file songs in (the settings dialog's): edits file them alike.
int MainFormEditPartners::SortMode() const { return settings_.LibraryViewMode(); }

bool MainFormEditPartners::UseTags() const {
  return OptionFlags::isPropertyOn(OptionCaption::kUseId3TagsIfAvailable);
}

// Before the playback exists nothing plays.
bool MainFormEditPartners::IsCurrentSong(const TSongPtr& song) {
  return player_ && player_->Start().CurrentSong() == song;
}

void MainFormEditPartners::RemoveFromQueue(const TSongPtr& song) {
  if (!player_) return;
  PlayQueue& queue = player_->Queue();
  queue.LockSongs();
  if (queue.IsSongInQueue(song)) queue.RemoveFromQueue(song);
  queue.UnlockSongs();
}

bool MainFormEditPartners::Confirm(const QString& question) { return ConfirmedByUser(question); }

// Written as a scan writes it, complete as the import state says; the playlist
// manager then reads the library again.
void MainFormEditPartners::ExportLibrary() {
  LibraryExport::ExportLibrary(library_->Target(), library_->State());
  window_.PlaylistManager()->RefreshChangedLibrary();
}

void MainFormEditPartners::RefileSong(const QString& oldCategory, const QString& oldSubCategory,
                                      const TSongPtr& song) {
  library_->Edits().MoveSong(oldCategory, oldSubCategory, song);
}
