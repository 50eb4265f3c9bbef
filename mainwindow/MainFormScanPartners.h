#pragma once
// The main window as a folder scan reaches it: the readers it stops, the song
// list, the queue a refresh takes vanished songs out of, the playlist manager
// and the settings dialog. Owned by the window, made before its library.

#include "library/LibraryScanPartners.h"

class TMainForm;

class MainFormScanPartners : public LibraryScanPartners {
 public:
  explicit MainFormScanPartners(TMainForm& form) : form_(form) {}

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

 private:
  TMainForm& form_;
};
