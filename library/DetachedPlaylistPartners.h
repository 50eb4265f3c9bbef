#pragma once
// The playlist manager's partners before the player attaches: no library, no
// roots, no queue; a song's play time is what the song knows. A benchmark
// builds on it where it needs only the library.

#include <QString>
#include <QStringList>

#include "library/PlaylistPartners.h"

class DetachedPlaylistPartners : public PlaylistPartners {
 public:
  TSongPtr LibrarySong(const QString&) override { return nullptr; }
  TSongPtr SongFromFile(const QString&) override { return nullptr; }
  QStringList RootPaths() override { return {}; }
  QStringList RootNames() override { return {}; }
  int SongDuration(const TSongPtr& song) override { return song->GetDuration(); }
  PlaylistQueue* Queue() override { return nullptr; }
  void ShowMissingFileInfo(const TSongPtr&) override {}
  bool SomethingPlaying() override { return false; }
  void NextSong() override {}
  void StopRadio(bool) override {}
  QStringList PlayedFiles() override { return {}; }
  TRefreshForm* ProgressPanel() override { return nullptr; }
};
