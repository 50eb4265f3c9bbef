/*
 * Answers the player's song choice from three places: the library's roots, tree and song lookup,
 * the views' random picks, and the playlist manager's random song. Nothing is cached here, so each
 * answer reflects the library and the browser as they are at the call.
 */
#include "jukebox/partners/JukeboxChoiceLibrary.h"

#include "controls/TBrowseTree.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/MusicRootPos.h"
#include "library/TPlaylistManagerForm.h"

QList<ChoiceLibrary::Root> JukeboxChoiceLibrary::Roots() {
  // Local rows only, in the roots list's order: root i is row i + 1.
  QList<Root> roots;
  const MusicRoots& rows = library_.Roots();
  // Row 0 is never offered as a root: with four rows, only rows 1 to 3 are looked at.
  for (int row = 1; row < rows.Count(); ++row) {
    if (rows.IsLocalRow(row)) roots.append({rows.Row(row).path, rows.Row(row).checked});
  }
  return roots;
}

bool JukeboxChoiceLibrary::RootHoldsPath(const QString& root, const QString& path) {
  // The leading :: reaches the free function of the same name; without it this method would call
  // itself without end.
  return ::RootHoldsPath(root, path);
}

int JukeboxChoiceLibrary::SelectedSubLibrary() { return library_.Tree().GetSelectedSubLibrary(); }

TSongPtr JukeboxChoiceLibrary::LibrarySong(const QString& path) { return library_.Target().GetSong(path); }

std::optional<QList<TSongPtr>> JukeboxChoiceLibrary::RandomAlbum(bool inShown) {
  return views_.RandomAlbum(inShown);
}

TSongPtr JukeboxChoiceLibrary::RandomSong(bool inShown) { return views_.RandomSong(inShown); }

TSongPtr JukeboxChoiceLibrary::RandomMovie(bool inShown) { return views_.RandomMovie(inShown); }

int JukeboxChoiceLibrary::TotalSongCount() { return library_.Tree().GetTotalSongCount(); }

TSongPtr JukeboxChoiceLibrary::RandomPlaylistSong() {
  return window_.PlaylistManager()->GetRandomPlaylistSong();
}
