/*
 * Lets the CD ripper put its songs into the library, show them in the browser and find a cover for
 * them. Inserting, sorting and writing the library file are separate calls, so a whole album can
 * be inserted before one sort and one export. Device numbers and the pre-listen switch are read
 * from the engine and the settings at each call.
 */
#include "jukebox/partners/JukeboxRipperPartner.h"

#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryEdits.h"
#include "library/LibraryViews.h"
#include "library/MainLibrary.h"
#include "network/coverfinder/TCoverFinderForm.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

QStringList JukeboxRipperPartner::RootPaths() { return library_.Roots().GetRootPaths(true); }

QStringList JukeboxRipperPartner::RootNames() { return library_.Roots().GetRootNames(true); }

void JukeboxRipperPartner::InsertSong(const TSongPtr& song) { library_.Edits().InsertSong(song); }

bool JukeboxRipperPartner::RemoveSong(const TSongPtr& song) { return library_.Edits().RemoveSong(song); }

// Written as an edit writes it; the playlist manager's view is refilled.
void JukeboxRipperPartner::ExportLibrary() { edits_.ExportLibrary(); }

void JukeboxRipperPartner::SortLibrary() {
  // The sort runs inside its own update bracket, so the caller need not open one, unlike with the
  // duplicates finder's SortLibrary.
  BrowseTreeTarget& library = library_.Target();
  library.BeginUpdate();
  library.SortLibrary();
  library.EndUpdate();
}

void JukeboxRipperPartner::SelectSong(const TSongPtr& song) { views_.SelectSong(song); }

bool JukeboxRipperPartner::PreviewSwitchOn() { return settings_.PreviewOn(); }

int JukeboxRipperPartner::PreviewDevice() { return engine_.GetPreviewDevice(); }

int JukeboxRipperPartner::PlaybackDevice() { return engine_.GetPlaybackDevice(); }

void JukeboxRipperPartner::FindCover(const QString& artist, const QString& keywords) {
  factory_.GetCoverFinderForm()->FindCover(artist, keywords);
}

// Asks the same factory getter as FindCover, so it reads the choice made in the form where that
// search was started.
QImage JukeboxRipperPartner::FoundCover() { return factory_.GetCoverFinderForm()->GetSelectedCover(); }
