#pragma once
// Starting the song the play loop took from the queue: it becomes the current song, enters the
// played list, and, once it really sounds, the history of guest picks and the play counts; it is
// started by its kind (video, karaoke, streamed, audio file) and the countdown is set from its
// length and the overlap. Holds the current song with its lock, the play state, the played list,
// the history and the play counts, so the play loop and tests drive them without the window.
//
// Songs are shared (TSongPtr): a song that leaves the history or the queue lives on while any
// other list or the current song still holds it.

#include <QList>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "core/TSong.h"
#include "core/TStringListEx.h"
#include "playback/PlayCounts.h"
#include "playback/PlayState.h"
#include "playback/SongDurations.h"
#include "playback/SongLengthSource.h"
#include "playback/TEqualizerValues.h"

class AudioValues;
class MediaPlayerControl;
class NowPlayingObserver;
class PlayerWindow;
class RadioSwitch;
class StreamedSongs;
class TAudioHandler;

class SongStart : private SongLengthSource {
 public:
  static constexpr int kHistorySize = 20;

  // usage and durations are the player's lists, durations shared with other threads under
  // durationsLock; engine, values, mainPlayer, window, streamed and
  // radio are not owned and outlive this (the main player until ForgetMainPlayer).
  SongStart(TStringListEx<QString>& usage, TStringListEx<QString>& durations, std::mutex& durationsLock,
            TAudioHandler* engine, const AudioValues* values, MediaPlayerControl* mainPlayer,
            PlayerWindow& window, StreamedSongs& streamed, RadioSwitch& radio);

  // Told of every change of the current song but the queue's clear; null for nobody.
  void SetNowPlayingObserver(NowPlayingObserver* observer) { nowPlaying_ = observer; }
  NowPlayingObserver* GetNowPlayingObserver() const { return nowPlaying_; }

  // Starts song as the current song. Callers hold the queue lock.
  void handleNormalSong(const TSongPtr& song);
  void setCurrentSong(const TSongPtr& song);
  // No current song, and the remote clients are told.
  void ResetCurrentSong();
  // Sets the current song without telling anyone (the queue's clear).
  void StoreCurrentSong(const TSongPtr& song);
  TSongPtr CurrentSong();
  std::recursive_mutex& SongLock() { return songLock_; }
  // The current song is a video.
  bool IsPlayingVideo();
  // Publishes the seconds left of the current song (the queue's now-playing row shows them).
  void SetRemainingTime(int seconds) { secondsLeft_ = seconds; }
  // The seconds left as last published; 0 when nothing plays.
  int SecondsLeft() const { return secondsLeft_; }
  // The main window's player; null once it is forgotten.
  MediaPlayerControl* MainPlayer() const { return mainPlayer_; }
  // The main window's player is about to be deleted at exit: videos no longer start there.
  void ForgetMainPlayer() { mainPlayer_ = nullptr; }
  // The player a video plays on: the second monitor's when its full-screen video option is on
  // and enabled, else the main window's. Null when that one is gone.
  MediaPlayerControl* VideoPlayerInUse();
  // Both players, for what concerns every video player (null entries for gone ones).
  std::array<MediaPlayerControl*, 2> VideoPlayers();
  // Logs and shows message with the engine's last error text.
  void ErrorMsg(const QString& message);
  // The stream volume for the current song's kind.
  int GetPlaybackVolume();
  int GetSongDuration(const TSongPtr& song) { return durations_.GetSongDuration(song); }
  // The lasting hint that a song's file is gone: the one text for every part that finds it so.
  void ShowMissingFileInfo(const TSongPtr& song);

  PlayState& State() { return state_; }
  // Songs that started, duplicates included; the automatic choice reads, adds to and empties it.
  QList<TSongPtr>& PlayedList() { return playedList_; }
  // The guest picks that started, newest first, at most kHistorySize.
  const QList<TSongPtr>& HistoryList() const { return historyList_; }
  void ClearHistory() { historyList_.clear(); }
  // A deleted song is no longer offered to play again.
  void RemoveFromHistory(const TSongPtr& song) { historyList_.removeAll(song); }
  PlayCounts& Counts() { return counts_; }

 private:
  // Start by kind; true when the song really started (the engine or player took it).
  bool startVideo(const TSongPtr& song, int volume);
  struct AudioStart {
    bool sounds = false;
    // The countdown came out negative: nothing sounds, or the song is shorter than the overlap.
    bool endsAtOnce = false;
  };
  AudioStart startAudio(const TSongPtr& song);
  void recordStart(const TSongPtr& song);
  void tellNowPlaying();

  int VideoLength(const QString& path) override;
  int SongLength(const QString& path) override;
  void LengthError(const QString& message) override;

  std::recursive_mutex songLock_;
  TSongPtr currentSong_;
  std::atomic<int> secondsLeft_{0};
  PlayState state_;
  QList<TSongPtr> playedList_;
  QList<TSongPtr> historyList_;
  PlayCounts counts_;
  SongDurations durations_;
  TAudioHandler* engine_;
  const AudioValues* values_;
  MediaPlayerControl* mainPlayer_;
  PlayerWindow& window_;
  StreamedSongs& streamed_;
  RadioSwitch& radio_;
  NowPlayingObserver* nowPlaying_ = nullptr;
};
