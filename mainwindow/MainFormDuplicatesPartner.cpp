#include "mainwindow/MainFormDuplicatesPartner.h"

#include "controls/TBrowseTree.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "mainwindow/MainFormEditPartners.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"

std::vector<TSongPtr> MainFormDuplicatesPartner::AllSongs() { return form_.Library().Target().GetAllSongs(); }

int MainFormDuplicatesPartner::VisibleSongCount() { return form_.Library().Tree().GetVisibleSongCount(); }

PlayCountIndex* MainFormDuplicatesPartner::PlayCounts() { return &form_.songControl()->PlayCounts(); }

bool MainFormDuplicatesPartner::IsCurrentSong(const TSongPtr& song) {
  return form_.Player().Start().CurrentSong() == song;
}

bool MainFormDuplicatesPartner::RemoveSong(const TSongPtr& song) { return form_.Library().Edits().RemoveSong(song); }

QStringList MainFormDuplicatesPartner::RootPaths() { return form_.Library().Roots().GetRootPaths(true); }

// Not filed again: the surplus copy leaves the library.
bool MainFormDuplicatesPartner::MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders,
                                               const QString& targetName, const QString& targetFolder) {
  return form_.Library().Edits().MoveSingleSong(song, rootFolders, targetName, targetFolder, false);
}

void MainFormDuplicatesPartner::BeginLibraryUpdate() { form_.Library().Target().BeginUpdate(); }

void MainFormDuplicatesPartner::EndLibraryUpdate() { form_.Library().Target().EndUpdate(); }

void MainFormDuplicatesPartner::SortLibrary() { form_.Library().Target().SortLibrary(); }

// Written as an edit writes it; the playlist manager's view is refilled.
void MainFormDuplicatesPartner::ExportLibrary() { form_.editPartners_->ExportLibrary(); }
