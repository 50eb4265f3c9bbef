#pragma once
// A scan's partners for tests: the sort mode the test sets, a queue of
// songs, a current song, and a record of what the scan asked for.

#include <QList>
#include <QStringList>

#include "library/LibraryScanPartners.h"

struct FakeScanPartners : LibraryScanPartners {
  int sortMode = 1;
  TSongPtr currentSong;
  QList<TSongPtr> queued;
  QStringList hints;
  int readerStops = 0;
  int songListClears = 0;
  int afterScans = 0;
  int playlistRefreshes = 0;
  int queueLocks = 0;  // held now
  int removalsOutsideLock = 0;
  int songStops = 0;

  int SortMode() const override { return sortMode; }
  void StopReaders() override { ++readerStops; }
  void ClearSongList() override { ++songListClears; }
  bool IsCurrentSong(const TSongPtr& song) override { return song == currentSong; }
  void LockQueue() override { ++queueLocks; }
  void UnlockQueue() override { --queueLocks; }
  void RemoveFromQueue(const TSongPtr& song) override {
    if (queueLocks <= 0) ++removalsOutsideLock;
    queued.removeAll(song);
  }
  void RefreshPlaylistManager() override { ++playlistRefreshes; }
  void AfterScan() override { ++afterScans; }
  void Hint(const QString&, const QString& text) override { hints << text; }
  void StopCurrentSongForImport() override { ++songStops; }
};
