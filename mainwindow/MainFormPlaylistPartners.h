#pragma once
// The running player as the playlist manager sees it: the library's songs and
// roots, the queue and the playing song. Owned by the window, given to the
// factory's playlist manager.

#include "library/PlaylistPartners.h"

class TMainForm;

class MainFormPlaylistPartners : public PlaylistPartners {
 public:
  explicit MainFormPlaylistPartners(TMainForm& form) : form_(form) {}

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
  TMainForm& form_;
};
