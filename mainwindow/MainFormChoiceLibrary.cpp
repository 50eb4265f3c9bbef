/*
 * Answers the automatic song choice with data from three places: the library for roots, single
 * songs and counts, the views for random albums, songs and movies, and the playlist manager for a
 * random playlist song. It keeps no copy of its own, so an answer reflects the state at the moment
 * of the call.
 */
#include "mainwindow/MainFormChoiceLibrary.h"

#include "controls/TBrowseTree.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/MusicRootPos.h"
#include "library/TPlaylistManagerForm.h"

QList<ChoiceLibrary::Root> MainFormChoiceLibrary::Roots() {
  // Local rows only, in the roots list's order: root i is row i + 1.
  QList<Root> roots;
  const MusicRoots& rows = library_.Roots();
  // Row 0 is skipped, so a list holding just that row gives no roots.
  for (int row = 1; row < rows.Count(); ++row) {
    if (rows.IsLocalRow(row)) roots.append({rows.Row(row).path, rows.Row(row).checked});
  }
  return roots;
}

bool MainFormChoiceLibrary::RootHoldsPath(const QString& root, const QString& path) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::RootHoldsPath(root, path);
}

int MainFormChoiceLibrary::SelectedSubLibrary() { return library_.Tree().GetSelectedSubLibrary(); }

TSongPtr MainFormChoiceLibrary::LibrarySong(const QString& path) { return library_.Target().GetSong(path); }

std::optional<QList<TSongPtr>> MainFormChoiceLibrary::RandomAlbum(bool inShown) {
  return views_.RandomAlbum(inShown);
}

TSongPtr MainFormChoiceLibrary::RandomSong(bool inShown) { return views_.RandomSong(inShown); }

TSongPtr MainFormChoiceLibrary::RandomMovie(bool inShown) { return views_.RandomMovie(inShown); }

int MainFormChoiceLibrary::TotalSongCount() { return library_.Tree().GetTotalSongCount(); }

TSongPtr MainFormChoiceLibrary::RandomPlaylistSong() {
  return window_.PlaylistManager()->GetRandomPlaylistSong();
}
