#pragma once
// The running player as the playlist manager sees it: the library's songs and
// roots, the queue and the playing song. Owned by the jukebox with its player, given
// to the factory's playlist manager.

#include "library/PlaylistPartners.h"

class MainLibrary;
class Player;
class TQuivFactory;

class JukeboxPlaylistPartners : public PlaylistPartners {
 public:
  // All outlive this. factory: the progress panel, made on first use.
  JukeboxPlaylistPartners(MainLibrary& library, Player& player, TQuivFactory& factory)
      : library_(library), player_(player), factory_(factory) {}

  TSongPtr LibrarySong(const QString& path) override;
  TSongPtr SongFromFile(const QString& path) override;
  QStringList RootPaths() override;
  QStringList RootNames() override;
  int SongDuration(const TSongPtr& song) override;
  PlaylistQueue* Queue() override;
  void ShowMissingFileInfo(const TSongPtr& song) override;
  bool SomethingPlaying() override;
  void NextSong() override;
  void StopRadio(bool hidePanel) override;
  QStringList PlayedFiles() override;
  TRefreshForm* ProgressPanel() override;

 private:
  MainLibrary& library_;
  Player& player_;
  TQuivFactory& factory_;
};
