#pragma once
// The library half's partner before the player attaches: no library, no play
// counts, no roots; commands do nothing.

#include "library/playlistmanager/PlaylistLibraryPartner.h"

class DetachedPlaylistLibraryPartner : public PlaylistLibraryPartner {
 public:
  bool HasAllLibrary() override { return false; }
  std::vector<TSongPtr> AllSongs() override { return {}; }
  QList<TSongPtr> FindSongsMatching(const QString&) override { return {}; }
  PlayCountIndex* PlayCounts() override { return nullptr; }
  void SetRating(const TSongPtr&, int) override {}
  QStringList RootNames() override { return {}; }
  void MoveSongsToOtherRoot(const std::vector<TSongPtr>&, int) override {}
  bool PreviewOn() override { return false; }
  void StartPreview(const TSongPtr&) override {}
  void StopPreview() override {}
  void ShowBalloon(TBalloonHint::Kind, const QString&, const QString&, QWidget*, TBalloonHint::Arrow,
                   int) override {}
  void CloseBalloons() override {}
};
