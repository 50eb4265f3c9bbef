/*
 * Passes the CD ripper's requests on to the library, its views, the settings, the audio engine and
 * the cover finder, and keeps no result between calls. Songs enter and leave through the library's
 * edits, while writing the library, sorting it and selecting a song are separate calls that the
 * ripper has to make itself. A cover takes two calls: FindCover hands the search to the finder
 * window, and FoundCover later reads what is selected there.
 */
#include "mainwindow/MainFormRipperPartner.h"

#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryEdits.h"
#include "library/LibraryViews.h"
#include "library/MainLibrary.h"
#include "network/coverfinder/TCoverFinderForm.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

// Passes the same flag as RootNames; change both together, or the two lists may stop describing
// the same roots.
QStringList MainFormRipperPartner::RootPaths() { return library_.Roots().GetRootPaths(true); }

QStringList MainFormRipperPartner::RootNames() { return library_.Roots().GetRootNames(true); }

void MainFormRipperPartner::InsertSong(const TSongPtr& song) { library_.Edits().InsertSong(song); }

bool MainFormRipperPartner::RemoveSong(const TSongPtr& song) { return library_.Edits().RemoveSong(song); }

// Written as an edit writes it; the playlist manager's view is refilled.
void MainFormRipperPartner::ExportLibrary() { edits_.ExportLibrary(); }

void MainFormRipperPartner::SortLibrary() {
  BrowseTreeTarget& library = library_.Target();
  // Each BeginUpdate needs its EndUpdate, so put no early return between the two.
  library.BeginUpdate();
  library.SortLibrary();
  library.EndUpdate();
}

void MainFormRipperPartner::SelectSong(const TSongPtr& song) { views_.SelectSong(song); }

bool MainFormRipperPartner::PreviewSwitchOn() { return settings_.PreviewOn(); }

int MainFormRipperPartner::PreviewDevice() { return engine_.GetPreviewDevice(); }

int MainFormRipperPartner::PlaybackDevice() { return engine_.GetPlaybackDevice(); }

void MainFormRipperPartner::FindCover(const QString& artist, const QString& keywords) {
  factory_.GetCoverFinderForm()->FindCover(artist, keywords);
}

// Reads the selection as it stands at the call; nothing here waits for a search to finish.
QImage MainFormRipperPartner::FoundCover() { return factory_.GetCoverFinderForm()->GetSelectedCover(); }
