#pragma once
// The main window as emptying the library reaches it: the tick, the readers,
// the playing song, the lists and the playlist manager. Owned by the window.

#include "library/LibraryCleanUpPartners.h"

class TMainForm;

class MainFormCleanUpPartners : public LibraryCleanUpPartners {
 public:
  explicit MainFormCleanUpPartners(TMainForm& form) : form_(form) {}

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
  TMainForm& form_;
};
