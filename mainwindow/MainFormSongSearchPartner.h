#pragma once
// The main window as the song search window reaches it: the library browser
// it searches, the song list's play counts, the playback that admits, queues,
// plays and pre-listens, and the streaming service. Owned by the window; its
// tick and commands run through its public ones.

#include "library/SongSearchPartner.h"

class Player;
class TMainForm;
class TQuivLibraryControl;
class TQuivSongControl;
class TSettingsForm;

class MainFormSongSearchPartner : public SongSearchPartner {
 public:
  // All outlive this.
  MainFormSongSearchPartner(TMainForm& window, TQuivLibraryControl& browser, TQuivSongControl& songs,
                            Player& player, TSettingsForm& settings)
      : window_(window), browser_(browser), songs_(songs), player_(player), settings_(settings) {}

  QList<TSongPtr> FindSongsMatching(const QString& text) override;
  qsizetype PrepareSearch() override;
  PlayCountIndex* PlayCounts() override;
  void SelectSong(const TSongPtr& song) override;
  void FocusLibrary() override;

  bool IsAllowedToAddSong(const TSongPtr& song) override;
  int GetSongDuration(const TSongPtr& song) override;
  void ShowMissingFileInfo(const TSongPtr& song) override;
  void AddToQueue(const TSongPtr& song, bool atTopNow) override;
  void PauseTick() override;
  void RunTickNow() override;
  void ResumeTick() override;
  bool SongPlaying() override;
  void PlayNextSong() override;
  bool PreviewOn() override;
  void StartPreview(const TSongPtr& song) override;
  void StopPreview() override;

  bool StreamingLoggedIn() override;
  bool StartStreamingRequest(StreamingRequest request, const QString& text) override;
  void PrefetchStreamedSong(const TSongPtr& song) override;

 private:
  TMainForm& window_;
  TQuivLibraryControl& browser_;
  TQuivSongControl& songs_;
  Player& player_;
  TSettingsForm& settings_;
};
