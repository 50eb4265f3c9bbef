/*
 * Serves the duplicates finder from the library, the views and the player. Removing and moving go
 * through the library's edits, while the update bracket and the sorting go straight to the tree's
 * target. A caller brackets its changes with BeginLibraryUpdate and EndLibraryUpdate and calls for
 * sorting and export itself, as RemoveSong and MoveSingleSong here do no more than pass on the
 * edit.
 */
#include "mainwindow/MainFormDuplicatesPartner.h"

#include "controls/TBrowseTree.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryEdits.h"
#include "library/LibraryViews.h"
#include "library/MainLibrary.h"
#include "playback/Player.h"
#include "playback/SongStart.h"

std::vector<TSongPtr> MainFormDuplicatesPartner::AllSongs() { return library_.Target().GetAllSongs(); }

int MainFormDuplicatesPartner::VisibleSongCount() { return library_.Tree().GetVisibleSongCount(); }

// The address of the views' own index, not a copy: the finder must not delete it or use it after
// the views are gone.
PlayCountIndex* MainFormDuplicatesPartner::PlayCounts() { return &views_.PlayCounts(); }

bool MainFormDuplicatesPartner::IsCurrentSong(const TSongPtr& song) {
  // Needs an existing player, unlike the edit partners, which answer false without one.
  return player_.Start().CurrentSong() == song;
}

bool MainFormDuplicatesPartner::RemoveSong(const TSongPtr& song) { return library_.Edits().RemoveSong(song); }

QStringList MainFormDuplicatesPartner::RootPaths() { return library_.Roots().GetRootPaths(true); }

// Not filed again: the surplus copy leaves the library.
bool MainFormDuplicatesPartner::MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders,
                                               const QString& targetName, const QString& targetFolder) {
  return library_.Edits().MoveSingleSong(song, rootFolders, targetName, targetFolder, false);
}

// Needs a matching EndLibraryUpdate, also on an early way out.
void MainFormDuplicatesPartner::BeginLibraryUpdate() { library_.Target().BeginUpdate(); }

void MainFormDuplicatesPartner::EndLibraryUpdate() { library_.Target().EndUpdate(); }

void MainFormDuplicatesPartner::SortLibrary() { library_.Target().SortLibrary(); }

// Written as an edit writes it; the playlist manager's view is refilled.
void MainFormDuplicatesPartner::ExportLibrary() { edits_.ExportLibrary(); }
