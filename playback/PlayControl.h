#pragma once
// The transport commands besides the ones the play loop needs itself: clear the queue, reset the
// playlist, seek, the playback volume and its steps, the queue's gestures, the two events of the
// main video player, and the pre-listen on the preview device. Works on the play loop's state, the
// queue, the engine and the settings model; the screen it reaches through PlayerWindow, the tick
// through PlayerTicks and the shortcut lock through ShortcutAccess, so tests drive it with the
// "No sound" device and no window.

#include <QString>

#include "controls/SongPreview.h"
#include "core/TSong.h"
#include "playback/PlayState.h"

class AudioValues;
class PlayLoop;
class QueueCommands;
class PlayerTicks;
class PlayerWindow;
class ShortcutAccess;
class SongStart;
class TAudioHandler;
class PlayQueue;

class PlayControl : public SongPreview {
 public:
  // Not owned; all outlive this.
  PlayControl(SongStart& start, PlayLoop& loop, PlayQueue& queue, TAudioHandler& engine, AudioValues& values,
              PlayerWindow& window, PlayerTicks& ticks, ShortcutAccess& access, QueueCommands& commands);

  void clearButtonClick();
  void stopButtonClick();

  void SetPlaybackVolume(double volume);
  // The playback slider's change handler: the volume applies unless the player's own song plays;
  // with one volume for all, the random-playback slider follows.
  void PlaybackSliderChanged(int position);
  // Moves the playback volume's slider to position and keeps it for the next start; its change
  // handler applies it. A position out of range or unchanged does nothing and returns false.
  bool MovePlaybackVolume(int position);
  // The random-playback slider's change handler: the volume of a song the player chose.
  void RandomPlaybackSliderChanged(int position);
  void volUpBtnClick();
  void volDownBtnClick();

  void songPositionSliderMouseDown();
  void songPositionSliderMouseUp();
  void IncrementSongPositionClick();
  void DecrementSongPositionClick();

  // True when the gesture was one of the queue's.
  bool QueueGesture(int gestureId);

  void WMPOpenStateChange(int newState);
  void WMPPlayStateChange(int newState);

  void StartSongPreview(const TSongPtr& song) override;
  void StopSongPreview() override;

 private:
  // The song plays from the library's output and may be sought: not paused, not streamed.
  bool seekable();
  // Bytes per second of the current song; 0 when its duration is unknown.
  qint64 bytesPerSecond();
  void stepVolume(bool up);

  SongStart& start_;
  PlayState& state_;
  PlayLoop& loop_;
  PlayQueue& queue_;
  TAudioHandler& engine_;
  AudioValues& values_;
  PlayerWindow& window_;
  PlayerTicks& ticks_;
  ShortcutAccess& access_;
  QueueCommands& commands_;
};
