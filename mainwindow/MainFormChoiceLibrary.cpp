#include "mainwindow/MainFormChoiceLibrary.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "library/BrowseTreeTarget.h"
#include "library/MainLibrary.h"
#include "library/MusicRootPos.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/TMainForm.h"

QList<ChoiceLibrary::Root> MainFormChoiceLibrary::Roots() {
  // Local rows only, in the roots list's order: root i is row i + 1.
  QList<Root> roots;
  const MusicRoots& rows = form_.Library().Roots();
  for (int row = 1; row < rows.Count(); ++row) {
    if (rows.IsLocalRow(row)) roots.append({rows.Row(row).path, rows.Row(row).checked});
  }
  return roots;
}

bool MainFormChoiceLibrary::RootHoldsPath(const QString& root, const QString& path) {
  return ::RootHoldsPath(root, path);
}

int MainFormChoiceLibrary::SelectedSubLibrary() { return form_.Library().Tree().GetSelectedSubLibrary(); }

TSongPtr MainFormChoiceLibrary::LibrarySong(const QString& path) {
  return form_.Library().Target().GetSong(path);
}

std::optional<QList<TSongPtr>> MainFormChoiceLibrary::RandomAlbum(bool inShown) {
  TQuivListSubItem* album = form_.libraryControl()->RandomSelectSubCategory(inShown);
  if (!album) return std::nullopt;
  return album->Songs;
}

TSongPtr MainFormChoiceLibrary::RandomSong(bool inShown) {
  return form_.libraryControl()->RandomSelectSong(inShown);
}

TSongPtr MainFormChoiceLibrary::RandomMovie(bool inShown) {
  return form_.libraryControl()->RandomSelectMovie(inShown);
}

int MainFormChoiceLibrary::TotalSongCount() { return form_.Library().Tree().GetTotalSongCount(); }

TSongPtr MainFormChoiceLibrary::RandomPlaylistSong() { return form_.PlaylistManager()->GetRandomPlaylistSong(); }
