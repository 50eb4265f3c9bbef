#pragma once
// The play steps of the one-second tick: the countdown, cross-fade, overlap and gap, the song to
// play at once, and taking the next song. Also the commands the loop itself needs: next, stop the
// current song, and pause/resume. Works on the song start's play state, the queue and the engine;
// the screen it reaches through PlayerWindow, the shortcut lock through ShortcutAccess and
// start-up's readiness through ImportReadiness, so tests drive it with a stepped clock and no window.
//
// Fade-out and overlap fire on a threshold: each once per song, at the first tick whose seconds
// left are at or below it after an earlier tick of the same song saw them above. The tick's
// length drifts and the engine's clock moves in blocks, so an exact value is often skipped.

#include <QString>

#include "core/TSong.h"
#include "playback/PlayState.h"
#include "playback/PlayerSeams.h"

class AudioValues;
class AutoChoice;
class ImportReadiness;
class PlayerWindow;
class ShortcutAccess;
class SongStart;
class TAudioHandler;
class PlayQueue;

class PlayLoop {
 public:
  // Not owned; all outlive the loop (the automatic choice may be built after it).
  PlayLoop(SongStart& start, PlayQueue& queue, TAudioHandler& engine, const AudioValues& values,
           AutoChoice& chooser, PlayerWindow& window, ShortcutAccess& access,
           const ImportReadiness& readiness, const PlayerSeams& seams);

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

  // The video players are stopped; a player deleted at exit counts as stopped.
  bool VideoPlayersStopped();
  // Stops the main video player if it plays and hides the video panel.
  void StopVideo();
  // The lasting "choose a song" hint of a stopped play.
  void ShowNothingChosen();

  bool positionSliderHeld = false;

 private:
  // A new song (or none) follows: its thresholds start unseen.
  void disarm();
  // Random play or playlist choice is on for an empty queue.
  static bool chooseWhenQueueEmpty();
  // A stopped video's window leaves full screen, or it would stay black over the player.
  void leaveFullScreen();

  SongStart& start_;
  PlayState& state_;
  PlayQueue& queue_;
  TAudioHandler& engine_;
  const AudioValues& values_;
  AutoChoice& chooser_;
  PlayerWindow& window_;
  ShortcutAccess& access_;
  const ImportReadiness& readiness_;
  const PlayerSeams& seams_;
  bool fadeArmed_ = false;
  bool overlapArmed_ = false;
};
