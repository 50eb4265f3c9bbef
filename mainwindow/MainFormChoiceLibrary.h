#pragma once
// The window's library, browser and playlist manager as the player's own song choice sees them.
// Owned by the window.

#include "playback/ChoiceLibrary.h"

class TMainForm;

class MainFormChoiceLibrary : public ChoiceLibrary {
 public:
  explicit MainFormChoiceLibrary(TMainForm& form) : form_(form) {}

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
  TMainForm& form_;
};
