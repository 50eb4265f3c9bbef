#pragma once
// The library, its browser and the playlist manager as the player's own song choice sees them.
// Owned by the jukebox, made with its player.

#include "playback/ChoiceLibrary.h"

class LibraryViews;
class LibraryWindow;
class MainLibrary;

class JukeboxChoiceLibrary : public ChoiceLibrary {
 public:
  // All outlive this.
  JukeboxChoiceLibrary(MainLibrary& library, LibraryViews& views, LibraryWindow& window)
      : library_(library), views_(views), window_(window) {}

  QList<Root> Roots() override;
  bool RootHoldsPath(const QString& root, const QString& path) override;
  int SelectedSubLibrary() override;
  TSongPtr LibrarySong(const QString& path) override;
  std::optional<QList<TSongPtr>> RandomAlbum(bool inShown) override;
  TSongPtr RandomSong(bool inShown) override;
  TSongPtr RandomMovie(bool inShown) override;
  int TotalSongCount() override;
  TSongPtr RandomPlaylistSong() override;

 private:
  MainLibrary& library_;
  LibraryViews& views_;
  LibraryWindow& window_;
};
