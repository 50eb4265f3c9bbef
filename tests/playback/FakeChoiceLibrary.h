#pragma once
// A stand-in for the library the automatic choice asks: songs by path, roots, a random playlist,
// and random picks from a real browser.

#include <QHash>
#include <QList>
#include <optional>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "library/MusicRootPos.h"
#include "playback/ChoiceLibrary.h"

// A library of songs by path whose random picks come from a real browser.
class FakeChoiceLibrary : public ChoiceLibrary {
 public:
  explicit FakeChoiceLibrary(TQuivLibraryControl& browser) : browser_(browser) {}

  QList<Root> roots;
  int shownSubLibrary = 0;
  QHash<QString, TSongPtr> byPath;
  QList<TSongPtr> playlist;
  bool noAlbum = false;
  // Answers RandomSong and TotalSongCount instead of the browser when set.
  TSongPtr onlySong;

  QList<Root> Roots() override { return roots; }
  bool RootHoldsPath(const QString& root, const QString& path) override { return ::RootHoldsPath(root, path); }
  int SelectedSubLibrary() override { return shownSubLibrary; }
  TSongPtr LibrarySong(const QString& path) override { return byPath.value(path); }
  std::optional<QList<TSongPtr>> RandomAlbum(bool inShown) override {
    if (noAlbum) return std::nullopt;
    TQuivListSubItem* album = browser_.RandomSelectSubCategory(inShown);
    if (!album) return std::nullopt;
    return album->Songs;
  }
  TSongPtr RandomSong(bool inShown) override { return onlySong ? onlySong : browser_.RandomSelectSong(inShown); }
  TSongPtr RandomMovie(bool inShown) override { return browser_.RandomSelectMovie(inShown); }
  int TotalSongCount() override { return onlySong ? 1 : browser_.Tree().GetTotalSongCount(); }
  TSongPtr RandomPlaylistSong() override { return playlist.isEmpty() ? TSongPtr() : playlist.takeFirst(); }

 private:
  TQuivLibraryControl& browser_;
};
