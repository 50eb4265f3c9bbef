#pragma once
// The running player as the playlist manager's library half sees it: the
// library's songs and play counts, the rating and move commands of the song
// edits, the pre-listen and the window's balloon. Owned by the jukebox with its
// player, given to the factory's playlist manager.

#include "library/playlistmanager/PlaylistLibraryPartner.h"

class LibraryViews;
class LibraryWindow;
class MainLibrary;
class Player;
class SongEditCommands;
class TSettingsForm;

class JukeboxPlaylistLibraryPartner : public PlaylistLibraryPartner {
 public:
  // All outlive this.
  JukeboxPlaylistLibraryPartner(MainLibrary& library, Player& player, LibraryViews& views,
                                LibraryWindow& window, TSettingsForm& settings, SongEditCommands& songEdits)
      : library_(library),
        player_(player),
        views_(views),
        window_(window),
        settings_(settings),
        songEdits_(songEdits) {}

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
  MainLibrary& library_;
  Player& player_;
  LibraryViews& views_;
  LibraryWindow& window_;
  TSettingsForm& settings_;
  SongEditCommands& songEdits_;
};
