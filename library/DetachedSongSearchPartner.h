/*
 * Answers with empty, null, zero or false results and ignores commands; only a song's duration is
 * real, read from the song itself. It keeps no state, so calls may come in any order and the
 * tick's pause and resume need not be paired.
 */
#pragma once
// The song search window's partner before the player attaches: an empty
// library, a playback that admits nothing and no streaming service.

#include "library/SongSearchPartner.h"

class DetachedSongSearchPartner : public SongSearchPartner {
 public:
  QList<TSongPtr> FindSongsMatching(const QString&) override { return {}; }
  qsizetype PrepareSearch() override { return 0; }
  // Null rather than an empty index, so the caller has to check before using it.
  PlayCountIndex* PlayCounts() override { return nullptr; }
  void SelectSong(const TSongPtr&) override {}
  void FocusLibrary() override {}
  bool IsAllowedToAddSong(const TSongPtr&) override { return false; }
  // The song is dereferenced here, so it must not be null.
  int GetSongDuration(const TSongPtr& song) override { return song->GetDuration(); }
  void ShowMissingFileInfo(const TSongPtr&) override {}
  void AddToQueue(const TSongPtr&, bool) override {}
  void PauseTick() override {}
  void RunTickNow() override {}
  void ResumeTick() override {}
  bool SongPlaying() override { return false; }
  void PlayNextSong() override {}
  bool PreviewOn() override { return false; }
  void StartPreview(const TSongPtr&) override {}
  void StopPreview() override {}
  bool StreamingLoggedIn() override { return false; }
  bool StartStreamingRequest(StreamingRequest, const QString&) override { return false; }
  void PrefetchStreamedSong(const TSongPtr&) override {}
};
