#pragma once
// A folder scan as it reaches the rest of the player: the readers it stops,
// the song list, the queue a refresh takes vanished songs out of, the playlist
// manager and the settings dialog. Owned by the jukebox, made before its
// library; the playback is told once made.

#include "library/LibraryScanPartners.h"

class LibraryViews;
class LibraryWindow;
class Player;
class TSettingsForm;

class JukeboxScanPartners : public LibraryScanPartners {
 public:
  // All outlive this.
  JukeboxScanPartners(LibraryViews& views, LibraryWindow& window, TSettingsForm& settings)
      : views_(views), window_(window), settings_(settings) {}
  // The playback, made after the library; null while there is none.
  void SetPlayer(Player* player) { player_ = player; }

  int SortMode() const override;
  void StopReaders() override;
  void ClearSongList() override;
  bool IsCurrentSong(const TSongPtr& song) override;
  void LockQueue() override;
  void UnlockQueue() override;
  void RemoveFromQueue(const TSongPtr& song) override;
  void RefreshPlaylistManager() override;
  void AfterScan() override;
  void Hint(const QString& title, const QString& text) override;
  void StopCurrentSongForImport() override;

 private:
  LibraryViews& views_;
  LibraryWindow& window_;
  TSettingsForm& settings_;
  Player* player_ = nullptr;
};
