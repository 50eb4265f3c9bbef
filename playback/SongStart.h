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
#include <functional>
#include <memory>
#include <mutex>

#include "core/TSong.h"
#include "core/TStringListEx.h"
#include "playback/PlayCounts.h"
#include "playback/PlayState.h"
#include "playback/SongDurations.h"
#include "playback/TEqualizerValues.h"

class AudioValues;
class MediaPlayerControl;
class TAudioHandler;

// The seconds left of the current song as last published; 0 when nothing plays.
extern int SecondsLeft;

class SongStart {
 public:
  static constexpr int kHistorySize = 20;

  // What the start asks of the windows and of parts built elsewhere. Empty hooks are skipped.
  struct Hooks {
    std::function<void(const QString& text)> setInfo;
    std::function<QString(const QString& text)> translate;
    // Pushes the now-playing song to every remote client.
    std::function<void()> broadcastNowPlaying;
    // Forgets the chosen radio station and stops its stream.
    std::function<void()> stopRadio;
    // The song list repaints its play counts.
    std::function<void()> refreshSongList;
    // Called before the main window's player is given a URL (points its sound at the device).
    std::function<void()> prepareMainPlayer;
    // Shows the main window's video panel.
    std::function<void()> showVideoPanel;
    // Starts a video on the second-monitor window; false when that player did not take it.
    std::function<bool(const QString& path, int volume, bool showControls)> playVideoOnSecondMonitor;
    // An audio song starts: the second-monitor window hides its player and shows its spectrum.
    std::function<void()> secondMonitorToSpectrum;
    // The pause command's caption.
    std::function<void(const QString& caption)> setPauseCaption;
    // The song-position slider: position and maximum in bytes.
    std::function<void(qint64 position)> setSliderPosition;
    std::function<void(qint64 maximum)> setSliderMaximum;
    // Opens the song's graphics in the karaoke window and plays it; its length in seconds, or -1.
    std::function<int(const TSongPtr& song, const TEqualizerValues& values, int fadeMs)> playKaraoke;
    // Plays a streamed song; taken: the stream started; newToPlaylist: add it to the browser.
    struct Streamed {
      bool taken = false;
      bool newToPlaylist = false;
    };
    std::function<Streamed(const TSongPtr& song)> playStreamed;
    std::function<void(const TSongPtr& song)> insertSong;
    // The now-playing cover window shows the song.
    std::function<void(const TSongPtr& song, int mode)> displayCover;
    // The message box: text, caption, flags.
    std::function<void(const QString& text, const QString& caption, int flags)> showMessage;
    // The queue's hint bubble: title, text, picture ("0" none), time in ms.
    std::function<void(const QString& title, const QString& text, const QString& image, qint64 ms)> showHint;
    // The length of a video file in seconds (0 unknown).
    std::function<int(const QString& path)> videoLength;
  };

  // usage and durations are the window's lists (not owned); engine, values and mainPlayer too.
  SongStart(TStringListEx<QString>& usage, TStringListEx<QString>& durations, TAudioHandler* engine,
            const AudioValues* values, MediaPlayerControl* mainPlayer, Hooks hooks);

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
  void SetRemainingTime(int seconds);
  // The main window's player is about to be deleted at exit: videos no longer start there.
  void ForgetMainPlayer() { mainPlayer_ = nullptr; }
  // Logs and shows message with the engine's last error text.
  void ErrorMsg(const QString& message);
  // The stream volume for the current song's kind.
  int GetPlaybackVolume();
  int GetSongDuration(const TSongPtr& song) { return durations_.GetSongDuration(song); }
  // The lasting hint that a song's file is gone.
  void ShowMissingFileInfo(const TSongPtr& song);
  // A hint of this length stays until another replaces it or a song starts.
  static constexpr qint64 kLastingHintMs = 1000000001;

  PlayState& State() { return state_; }
  // Songs that started, duplicates included; the automatic choice reads, adds to and empties it.
  QList<TSongPtr>& PlayedList() { return playedList_; }
  // The guest picks that started, newest first, at most kHistorySize.
  const QList<TSongPtr>& HistoryList() const { return historyList_; }
  void ClearHistory() { historyList_.clear(); }
  PlayCounts& Counts() { return counts_; }

 private:
  // Start by kind; true when the song really started (the engine or player took it).
  bool startVideo(const TSongPtr& song, int volume);
  bool startAudio(const TSongPtr& song);
  void recordStart(const TSongPtr& song);
  QString translate(const QString& text) const;

  std::recursive_mutex songLock_;
  TSongPtr currentSong_;
  PlayState state_;
  QList<TSongPtr> playedList_;
  QList<TSongPtr> historyList_;
  PlayCounts counts_;
  SongDurations durations_;
  TAudioHandler* engine_;
  const AudioValues* values_;
  MediaPlayerControl* mainPlayer_;
  Hooks hooks_;
};
