#include "mainwindow/MainFormRipperPartner.h"

#include "controls/TBrowseTree.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "mainwindow/MainFormEditPartners.h"
#include "mainwindow/TMainForm.h"
#include "network/coverfinder/TCoverFinderForm.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

QStringList MainFormRipperPartner::RootPaths() { return form_.Library().Roots().GetRootPaths(true); }

QStringList MainFormRipperPartner::RootNames() { return form_.Library().Roots().GetRootNames(true); }

void MainFormRipperPartner::InsertSong(const TSongPtr& song) { form_.Library().Edits().InsertSong(song); }

bool MainFormRipperPartner::RemoveSong(const TSongPtr& song) { return form_.Library().Edits().RemoveSong(song); }

// Written as an edit writes it; the playlist manager's view is refilled.
void MainFormRipperPartner::ExportLibrary() { form_.editPartners_->ExportLibrary(); }

void MainFormRipperPartner::SortLibrary() {
  BrowseTreeTarget& library = form_.Library().Target();
  library.BeginUpdate();
  library.SortLibrary();
  library.EndUpdate();
}

void MainFormRipperPartner::SelectSong(const TSongPtr& song) {
  form_.Library().Tree().SelectSong(song);
  form_.songControl()->MarkSong(song);
}

bool MainFormRipperPartner::PreviewSwitchOn() { return GetFactory()->GetSettingsForm()->PreviewOn(); }

int MainFormRipperPartner::PreviewDevice() {
  TAudioHandler* engine = GetFactory()->GetAudioHandler();
  return engine ? engine->GetPreviewDevice() : 1;
}

int MainFormRipperPartner::PlaybackDevice() {
  TAudioHandler* engine = GetFactory()->GetAudioHandler();
  return engine ? engine->GetPlaybackDevice() : 1;
}

void MainFormRipperPartner::FindCover(const QString& artist, const QString& keywords) {
  GetFactory()->GetCoverFinderForm()->FindCover(artist, keywords);
}

QImage MainFormRipperPartner::FoundCover() { return GetFactory()->GetCoverFinderForm()->GetSelectedCover(); }
