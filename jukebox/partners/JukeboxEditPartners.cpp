#include "jukebox/partners/JukeboxEditPartners.h"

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
int JukeboxEditPartners::SortMode() const { return settings_.LibraryViewMode(); }

bool JukeboxEditPartners::UseTags() const {
  return OptionFlags::isPropertyOn(OptionCaption::kUseId3TagsIfAvailable);
}

// Before the playback exists nothing plays.
bool JukeboxEditPartners::IsCurrentSong(const TSongPtr& song) {
  return player_ && player_->Start().CurrentSong() == song;
}

void JukeboxEditPartners::RemoveFromQueue(const TSongPtr& song) {
  if (!player_) return;
  PlayQueue& queue = player_->Queue();
  queue.LockSongs();
  if (queue.IsSongInQueue(song)) queue.RemoveFromQueue(song);
  queue.UnlockSongs();
}

bool JukeboxEditPartners::Confirm(const QString& question) { return ConfirmedByUser(question); }

// Written as a scan writes it, complete as the import state says; the playlist
// manager then reads the library again.
void JukeboxEditPartners::ExportLibrary() {
  LibraryExport::ExportLibrary(library_->Target(), library_->State());
  window_.PlaylistManager()->RefreshChangedLibrary();
}

void JukeboxEditPartners::RefileSong(const QString& oldCategory, const QString& oldSubCategory,
                                     const TSongPtr& song) {
  library_->Edits().MoveSong(oldCategory, oldSubCategory, song);
}
