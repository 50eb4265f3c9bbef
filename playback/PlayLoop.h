#pragma once
// The play steps of the one-second tick: the countdown, cross-fade, overlap and gap, the song to
// play at once, and taking the next song. Also the commands the loop itself needs: next, stop the
// current song, and pause/resume. Works on the song start's play state; everything else it asks
// through hooks, so tests drive it with a stepped clock and no window.
//
// Fade-out and overlap fire on a threshold: each once per song, at the first tick whose seconds
// left are at or below it after an earlier tick of the same song saw them above. The tick's
// length drifts and the engine's clock moves in blocks, so an exact value is often skipped.

#include <QString>
#include <functional>
#include <mutex>

#include "core/TSong.h"
#include "playback/PlayState.h"

class PlayLoop {
 public:
  struct Hooks {
    // The current song (null when none) and its reset.
    std::function<TSongPtr()> currentSong;
    std::function<void()> resetCurrentSong;
    std::recursive_mutex* songLock = nullptr;
    // Publishes the seconds left (SecondsLeft).
    std::function<void(int seconds)> setRemainingTime;

    // The audio engine.
    std::function<int()> timeLeft;
    std::function<qint64()> positionBytes;
    std::function<bool()> isPaused;
    std::function<void(int ms)> fadeOutSong;
    std::function<bool()> pauseAudio;
    std::function<bool()> resumeAudio;
    std::function<bool()> isRadioPlaying;

    // Fade time in ms and overlap in seconds, read afresh on every use.
    std::function<int()> fadeValue;
    std::function<int()> overlapValue;
    // Random play or playlist choice is on for an empty queue.
    std::function<bool()> chooseWhenQueueEmpty;

    // The queue, under its own lock.
    std::function<void()> lockQueue;
    std::function<void()> unlockQueue;
    std::function<int()> queueCount;
    std::function<TSongPtr(int index)> queuedSong;
    std::function<TSongPtr()> takeFront;
    std::function<void(const TSongPtr& song)> queueAtFrontCreditFree;
    // Starts a song taken from the queue, or asks the automatic choice for one.
    std::function<void(const TSongPtr& song)> handleNormalSong;
    std::function<void()> handleRandomSong;
    // Non-zero while the library is scanned: nothing new starts.
    std::function<int()> libraryScanMode;
    std::function<bool(const QString& path)> fileExists;
    std::function<void(const TSongPtr& song)> showMissingFileInfo;

    // Windows.
    std::function<void()> parkKaraoke;
    std::function<void(qint64 position)> setSliderPosition;
    std::function<void()> updateFullScreenVideoButton;
    std::function<void(const QString& text)> setInfo;
    std::function<void(const QString& title, const QString& text)> showLastingHint;
    std::function<void()> parkCoverWindow;
    std::function<void(const QString& caption)> setPauseCaption;
    std::function<void(const QString& message)> errorMsg;
    std::function<QString(const QString& text)> translate;
    // The shortcut-password check of the guest-facing commands.
    std::function<bool()> checkShortcutPassword;
    std::function<bool()> applicationClosing;

    // Video: whether one plays, the in-use player's state and position, and stopping both players.
    std::function<bool()> isPlayingVideo;
    std::function<bool()> videoPlayersStopped;
    std::function<double()> videoPositionSeconds;
    std::function<void()> closeVideo;
    std::function<void()> stopVideo;
    std::function<bool()> videoPaused;
    std::function<void(bool play)> playOrPauseVideo;

    // Radio.
    std::function<bool()> importReady;
    std::function<bool()> radioPanelVisible;
  };

  PlayLoop(PlayState& state, Hooks hooks);
  // The seams, for the commands that build on the loop's.
  const Hooks& GetHooks() const { return hooks_; }

  bool CheckVideoState();
  bool HandleRadioTick();
  void CountdownTick();
  void HandleOverlapCountdown();
  // The song a command asked to play at once; true when there was one (the tick then ends).
  bool PlayRightAway();
  void selectNextSongToPlay();
  // The tick's steps after the import and start checks.
  void PlaySteps();

  void nextButtonClick();
  void StopCurrentSong();
  void pauseButtonClick();
  void DoPause();

  bool positionSliderHeld = false;

 private:
  // A new song (or none) follows: its thresholds start unseen.
  void disarm();
  void setRemaining(int seconds);
  QString tr(const QString& text) const;

  PlayState& state_;
  Hooks hooks_;
  bool fadeArmed_ = false;
  bool overlapArmed_ = false;
};
