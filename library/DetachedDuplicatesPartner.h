#pragma once
// The duplicates finder's partner before the player attaches: no library, no
// play counts; edits do nothing.

#include "library/DuplicatesPartner.h"

class DetachedDuplicatesPartner : public DuplicatesPartner {
 public:
  std::vector<TSongPtr> AllSongs() override { return {}; }
  int VisibleSongCount() override { return 0; }
  PlayCountIndex* PlayCounts() override { return nullptr; }
  bool IsCurrentSong(const TSongPtr&) override { return false; }
  bool RemoveSong(const TSongPtr&) override { return false; }
  QStringList RootPaths() override { return {}; }
  bool MoveSingleSong(const TSongPtr&, const QStringList&, const QString&, const QString&) override {
    return false;
  }
  void BeginLibraryUpdate() override {}
  void EndLibraryUpdate() override {}
  void SortLibrary() override {}
  void ExportLibrary() override {}
};
