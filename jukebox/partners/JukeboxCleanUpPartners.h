#pragma once
// Emptying the library as it reaches the rest of the player: the tick, the
// readers, the playing song, the lists and the playlist manager. Owned by the
// jukebox, made with the library; the playback it stops is told once made.

#include "library/LibraryCleanUpPartners.h"

class LibraryViews;
class LibraryWindow;
class MainLibrary;
class Player;

class JukeboxCleanUpPartners : public LibraryCleanUpPartners {
 public:
  // All outlive this.
  JukeboxCleanUpPartners(MainLibrary& library, LibraryViews& views, LibraryWindow& window)
      : library_(library), views_(views), window_(window) {}
  // The playback, made after the library; null while there is none.
  void SetPlayer(Player* player) { player_ = player; }

  bool StopSecondTimer() override;
  void RestoreSecondTimer(bool wasRunning) override;
  void StopReaders() override;
  void StopCurrentSong() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void ClearHistoryAndQueue() override;
  void FreePreview() override;
  void ClearSongList() override;
  void ClearTree(int rootIndex, bool remove) override;
  void ClearPlayedSongs() override;
  void ReloadPlaylist() override;
  void RefreshPlaylistManager() override;

 private:
  MainLibrary& library_;
  LibraryViews& views_;
  LibraryWindow& window_;
  Player* player_ = nullptr;
};
