#pragma once
// The transport commands besides the ones the play loop needs itself: clear the queue, reset the
// playlist, seek, the playback volume and its steps, the queue's gestures, the two events of the
// main video player, and the pre-listen on the preview device. Works on the play loop's state and
// seams; what only these commands need it asks through hooks of its own, so tests drive it with
// the "No sound" device and no window.

#include <QString>
#include <functional>

#include "controls/SongPreview.h"
#include "core/TSong.h"
#include "playback/PlayState.h"
#include "playback/TEqualizerValues.h"

class MediaPlayerControl;
class PlayLoop;

class PlayControl : public SongPreview {
 public:
  struct Hooks {
    // Whether the one-second tick runs; "Reset playlist" waits while a command holds it.
    std::function<bool()> secondTimerEnabled;
    // Empties the queue (the caller of the hook holds the queue lock).
    std::function<void()> clearQueue;

    // The engine: the song's length and position in bytes, and its stream volume.
    std::function<qint64()> lengthBytes;
    std::function<void(qint64 bytes)> setPositionBytes;
    std::function<void(int volume)> setStreamVolume;
    // Pre-listen on the preview device.
    std::function<void(const QString& path, const TEqualizerValues& values)> previewSong;
    std::function<void()> freePreview;
    // The equaliser values for a song of this kind (chosen by the player or a guest's pick).
    std::function<TEqualizerValues(bool randomSong)> equalizerValues;

    // Both video players' settings.volume.
    std::function<void(int volume)> setPlayerVolume;
    // The main window's player, for its open and play state events; may be null.
    MediaPlayerControl* mainPlayer = nullptr;

    // The song-position slider's position in bytes.
    std::function<qint64()> sliderPosition;
    // The settings dialog's playback slider (0 to 100): its position, and moving it (true when it
    // moved; its change handler then runs).
    std::function<int()> playbackSliderPosition;
    std::function<bool(int position)> movePlaybackSlider;

    // The queue commands the gestures reach.
    std::function<void()> playPreviousSongClick;
    std::function<void()> PlayNowClick;
  };

  // The play loop's hooks serve for what both need; loop and state outlive this.
  PlayControl(PlayState& state, PlayLoop& loop, Hooks hooks);

  void clearButtonClick();
  void stopButtonClick();

  void SetPlaybackVolume(double volume);
  // The playback slider's change handler: the volume applies unless the player's own song plays.
  void PlaybackSliderChanged(int position);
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

  PlayState& state_;
  PlayLoop& loop_;
  Hooks hooks_;
};
