/*
 * Carries out the user's playback commands: clear, stop, volume, seeking, gestures, video player
 * events and pre-listening. Commands that end or skip a song go through the play loop, while
 * volume and position are set on the audio engine directly. The volume buttons don't touch the
 * sound themselves: they move a slider position in the audio values, and that slider's change
 * handler here passes the volume on. Methods that look at the current song and then act on it
 * mostly hold the song lock meanwhile; where the queue's lock is needed too, it is taken second.
 */
#include "playback/PlayControl.h"

#include <cmath>
#include <mutex>

#include "controls/StrokeGesture.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/AudioValues.h"
#include "playback/PlayLoop.h"
#include "playback/PlayQueue.h"
#include "playback/QueueCommands.h"
#include "playback/PlayerTicks.h"
#include "playback/PlayerWindow.h"
#include "playback/ShortcutAccess.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

namespace {

const QString kMainSection = QStringLiteral("TMainForm");
const QString kSettingsSection = QStringLiteral("SettingsForm");
constexpr int kDefaultVolumeStep = 5;
constexpr int kDefaultSeekSeconds = 10;
constexpr int kMaximumVolume = 100;
// A paused song, a karaoke song or no song at all is cut rather than faded.
constexpr int kCutMs = 1;

// No song counts as not streamed, so callers need no null test of their own.
bool isStreamed(const TSongPtr& song) { return song && song->IsSpotify(); }

}  // namespace

PlayControl::PlayControl(SongStart& start, PlayLoop& loop, PlayQueue& queue, TAudioHandler& engine,
                         AudioValues& values, PlayerWindow& window, PlayerTicks& ticks,
                         ShortcutAccess& access, QueueCommands& commands)
    : start_(start),
      state_(start.State()),
      loop_(loop),
      queue_(queue),
      engine_(engine),
      values_(values),
      window_(window),
      ticks_(ticks),
      access_(access),
      commands_(commands) {}

// Empties the queue only; unlike stopButtonClick, it gives the engine and the play loop no
// command, so the current song is left to play.
void PlayControl::clearButtonClick() {
  if (!access_.checkShortcutPassword()) return;
  queue_.LockSongs();
  queue_.ClearQueue();
  queue_.UnlockSongs();
}

void PlayControl::stopButtonClick() {
  if (!access_.checkShortcutPassword()) return;
  // A tick or a command holding the loop must not see the playlist change under it.
  if (!ticks_.SecondTimerEnabled()) return;
  // Held to the end of the method, so the kind of song read below still fits when the output is
  // stopped.
  std::unique_lock songLock(start_.SongLock());
  Log::message(QStringLiteral("Reset playlist"));
  // What is playing is read before anything is stopped, because the steps below change that state.
  const bool video = start_.IsPlayingVideo();
  const TSongPtr current = start_.CurrentSong();
  const bool cut = !current || (!current->IsSpotify() && current->HasCdg());
  queue_.LockSongs();
  queue_.ClearQueue();
  queue_.UnlockSongs();
  window_.ParkKaraoke();
  // A video is ended by the play loop alone; the engine's fade and the steps after it are for
  // audio.
  if (video) {
    loop_.StopVideo();
    state_.remainingSeconds = 0;
    state_.currentDuration = 0;
    state_.songPlaying = false;
    return;
  }
  int fadeMs;
  // Asked before cut, since a paused karaoke song has to be resumed as well, not just cut.
  if (engine_.IsPaused()) {
    // Resumed directly: the command passed its password check already, and a refused second
    // prompt would leave the output paused under the next song.
    loop_.DoPause();
    fadeMs = kCutMs;
  } else if (cut) {
    fadeMs = kCutMs;
  } else {
    fadeMs = values_.GetFadeValue();
  }
  engine_.FadeOutSong(fadeMs);
  state_.songPlaying = false;
  state_.remainingSeconds = 0;
  state_.currentDuration = 0;
  loop_.ShowNothingChosen();
  start_.SetRemainingTime(0);
}

// --- Volume -----------------------------------------------------------------------------------

void PlayControl::SetPlaybackVolume(double volume) {
  Log::MethodScope scope(QStringLiteral("SetPlaybackVolume"));
  // Fractions are dropped, not rounded: 49.9 becomes 49. The engine, the video player if there is
  // one, and the second monitor all get this same whole number.
  const int v = static_cast<int>(std::trunc(volume));
  engine_.SetEQParam(EqualizerIndex::kStreamVolume, v);
  if (MediaPlayerControl* player = start_.MainPlayer()) player->settings().setVolume(v);
  window_.SetSecondMonitorVolume(v);
}

// While a song chosen by the player is on and the radio panel is hidden, the volume isn't set
// here. With one volume for all, it still changes, by way of the random-playback slider and
// RandomPlaybackSliderChanged.
void PlayControl::PlaybackSliderChanged(int position) {
  std::unique_lock songLock(start_.SongLock());
  const TSongPtr current = start_.CurrentSong();
  // A song the player chose plays at the random-playback volume, which this slider leaves alone.
  if (!current || !current->IsRandomSong() || window_.RadioPanelVisible())
    SetPlaybackVolume(position);
  // One volume for all: the random-playback slider moves too, and its own handler runs.
  if (!values_.IsSeparateRandomVolume()) values_.SetPosition(AudioValues::RandomPlayback, position);
}

// For a song the user picked, or with none playing, moving this slider leaves the present volume
// as it is.
void PlayControl::RandomPlaybackSliderChanged(int position) {
  std::unique_lock songLock(start_.SongLock());
  const TSongPtr current = start_.CurrentSong();
  if (current && current->IsRandomSong()) SetPlaybackVolume(position);
}

// Moves by one step and stops at the ends of 0 to 100. With a step of 5, up from 50 gives 55 and
// up from 97 gives 100, because 95 is not above 97; down from 3 gives 0.
void PlayControl::stepVolume(bool up) {
  const int step =
      TPropertyStorage::ReadInteger(kMainSection, QStringLiteral("Volume step"), kDefaultVolumeStep);
  const int position = values_.Position(AudioValues::Playback);
  int next;
  if (up)
    next = kMaximumVolume - step > position ? position + step : kMaximumVolume;
  else
    next = step < position ? position - step : 0;
  MovePlaybackVolume(next);
}

bool PlayControl::MovePlaybackVolume(int position) {
  // The slider's model: its change handler runs when it moved.
  const bool moved = values_.SetPosition(AudioValues::Playback, position);
  // Stores the position read back from the model, not the argument, so the setting matches what
  // the slider really holds. It is written even when nothing moved.
  TPropertyStorage::WriteInteger(kSettingsSection, QStringLiteral("SliderVol_Position"),
                                 values_.Position(AudioValues::Playback));
  return moved;
}

void PlayControl::volUpBtnClick() { stepVolume(true); }
void PlayControl::volDownBtnClick() { stepVolume(false); }

// --- Seeking ----------------------------------------------------------------------------------

bool PlayControl::seekable() {
  // A streamed song is left out, as the seeking below works on the engine's byte positions.
  return state_.songPlaying && !isStreamed(start_.CurrentSong());
}

// The average byte rate of the current song, which turns seconds into a distance to seek: 31752000
// bytes over 180 seconds give 176400. 0 means that no rate is known, and callers then leave the
// position alone.
qint64 PlayControl::bytesPerSecond() {
  const TSongPtr song = start_.CurrentSong();
  const qint64 length = engine_.GetLengthBytes();
  // A song whose duration was not found gives no rate to seek by.
  if (!song || song->GetDuration() <= 0 || length <= 0) return 0;
  return length / song->GetDuration();
}

// The flag stays set until songPositionSliderMouseUp has finished its seek.
void PlayControl::songPositionSliderMouseDown() { loop_.positionSliderHeld = true; }

void PlayControl::songPositionSliderMouseUp() {
  // Letting go of the slider also resumes a paused song, before the new position is set.
  if (engine_.IsPaused()) loop_.pauseButtonClick();
  if (seekable()) {
    Log::message(QStringLiteral("Song position CHANGE"));
    // The slider counts in bytes, so its value compares directly with the engine's length. Dropped
    // at or past the end, it moves on to the next song.
    const qint64 position = window_.SliderPosition();
    const qint64 length = engine_.GetLengthBytes();
    if (length <= 0) {
      Log::error(QStringLiteral("Song position: the song's length is unknown"));
    } else if (position < length) {
      engine_.SetPositionBytes(position);
    } else {
      loop_.nextButtonClick();
    }
    Log::message(QStringLiteral("Song position CHANGED"));
  }
  // Cleared last and on every path, including when the song can't be seeked; otherwise the slider
  // would still count as held.
  loop_.positionSliderHeld = false;
}

void PlayControl::IncrementSongPositionClick() {
  if (!seekable()) return;
  std::unique_lock songLock(start_.SongLock());
  Log::message(QStringLiteral("Inc Song position"));
  const qint64 rate = bytesPerSecond();
  if (rate <= 0) return;
  const int step = TPropertyStorage::ReadInteger(kMainSection, QStringLiteral("IncrementSongPositionBy"),
                                                 kDefaultSeekSeconds);
  // Counted from the slider, not from the engine. At 176400 bytes a second, the default 10 seconds
  // move it on by 1764000 bytes; a target at or past the end skips to the next song instead.
  const qint64 position = window_.SliderPosition() + rate * step;
  if (position < engine_.GetLengthBytes()) {
    engine_.SetPositionBytes(position);
    // A second press before the next tick goes on from here.
    window_.SetSliderPosition(position);
  } else {
    loop_.nextButtonClick();
  }
}

void PlayControl::DecrementSongPositionClick() {
  if (!seekable()) return;
  std::unique_lock songLock(start_.SongLock());
  Log::message(QStringLiteral("Dec Song position"));
  const qint64 rate = bytesPerSecond();
  if (rate <= 0) return;
  const int step = TPropertyStorage::ReadInteger(kMainSection, QStringLiteral("DecrementSongPositionBy"),
                                                 kDefaultSeekSeconds);
  qint64 position = window_.SliderPosition() - rate * step;
  // A step back from near the start lands on the start: 4 seconds in, a step of 10 would otherwise
  // give a negative position.
  if (position < 0) position = 0;
  engine_.SetPositionBytes(position);
  window_.SetSliderPosition(position);
}

// --- Gestures and the video player -------------------------------------------------------------

bool PlayControl::QueueGesture(int gestureId) {
  // The result tells whether the gesture is known, not whether it took effect: kReset returns true
  // even when clearButtonClick is refused the password.
  switch (gestureId) {
    case StrokeGesture::kRight:
      loop_.nextButtonClick();
      return true;
    case StrokeGesture::kSquare:
      loop_.pauseButtonClick();
      return true;
    case StrokeGesture::kChevronLeft:
      commands_.playPreviousSongClick();
      return true;
    case StrokeGesture::kChevronRight:
      commands_.PlayNowClick();
      return true;
    case StrokeGesture::kReset:
      clearButtonClick();
      return true;
    default:
      Log::message(QStringLiteral("Unhandled gesture: GestureID=%1").arg(gestureId));
      return false;
  }
}

void PlayControl::WMPOpenStateChange(int newState) {
  MediaPlayerControl* player = start_.MainPlayer();
  // The option is applied once the media is open, and in both directions: when it is off, full
  // screen is switched off.
  if (newState != MediaPlayerControl::kMediaOpen || !player) return;
  player->setFullScreen(OptionFlags::isPropertyOn(OptionCaption::kStartVideosInFullScreen));
}

void PlayControl::WMPPlayStateChange(int newState) {
  MediaPlayerControl* player = start_.MainPlayer();
  // Pausing a full-screen video only leaves full screen; the video plays on.
  if (!player || newState != MediaPlayerControl::kPaused || !player->fullScreen()) return;
  // Full screen is left before playing resumes, so a further pause fails the test above and really
  // pauses the video.
  player->setFullScreen(false);
  player->controls().play();
}

// --- Pre-listen -------------------------------------------------------------------------------

void PlayControl::StartSongPreview(const TSongPtr& song) {
  if (!song) return;
  const TEqualizerValues values = values_.GetEqualizerValues(false);
  // An earlier preview is freed first, so starting another one replaces it.
  engine_.FreePreview();
  engine_.PreviewSong(song->GetFileName(), values);
}

void PlayControl::StopSongPreview() { engine_.FreePreview(); }
