#pragma once
// The running player as the playlist manager's library half sees it: the
// library's songs and play counts, the main window's rating and move
// commands, the pre-listen and the main window's balloon. Owned by the
// window, given to the factory's playlist manager.

#include "library/playlistmanager/PlaylistLibraryPartner.h"

class TMainForm;

class MainFormPlaylistLibraryPartner : public PlaylistLibraryPartner {
 public:
  explicit MainFormPlaylistLibraryPartner(TMainForm& form) : form_(form) {}

  bool HasAllLibrary() override;
  std::vector<TSongPtr> AllSongs() override;
  QList<TSongPtr> FindSongsMatching(const QString& text) override;
  PlayCountIndex* PlayCounts() override;
  void SetRating(const TSongPtr& song, int stars) override;
  QStringList RootNames() override;
  void MoveSongsToOtherRoot(const std::vector<TSongPtr>& songs, int rootIndex) override;
  bool PreviewOn() override;
  void StartPreview(const TSongPtr& song) override;
  void StopPreview() override;
  void ShowBalloon(TBalloonHint::Kind kind, const QString& title, const QString& text, QWidget* anchor,
                   TBalloonHint::Arrow arrow, int durationMs) override;
  void CloseBalloons() override;

 private:
  TMainForm& form_;
};
