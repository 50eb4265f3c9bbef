#include "playback/PlayControl.h"

#include <cmath>
#include <mutex>

#include "controls/StrokeGesture.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/HookCalls.h"
#include "playback/PlayLoop.h"

namespace {

const QString kMainSection = QStringLiteral("TMainForm");
const QString kSettingsSection = QStringLiteral("SettingsForm");
constexpr int kDefaultVolumeStep = 5;
constexpr int kDefaultSeekSeconds = 10;
constexpr int kMaximumVolume = 100;
// A paused song, a karaoke song or no song at all is cut rather than faded.
constexpr int kCutMs = 1;

using hook::ask;
using hook::call;

std::unique_lock<std::recursive_mutex> lockSong(const PlayLoop::Hooks& hooks) {
  if (!hooks.songLock) return {};
  return std::unique_lock<std::recursive_mutex>(*hooks.songLock);
}

bool isStreamed(const TSongPtr& song) { return song && song->IsSpotify(); }

}  // namespace

PlayControl::PlayControl(PlayState& state, PlayLoop& loop, Hooks hooks)
    : state_(state), loop_(loop), hooks_(std::move(hooks)) {}

void PlayControl::clearButtonClick() {
  const PlayLoop::Hooks& seams = loop_.GetHooks();
  if (!ask(seams.checkShortcutPassword, true)) return;
  call(seams.lockQueue);
  call(hooks_.clearQueue);
  call(seams.unlockQueue);
}

void PlayControl::stopButtonClick() {
  const PlayLoop::Hooks& seams = loop_.GetHooks();
  if (!ask(seams.checkShortcutPassword, true)) return;
  // A tick or a command holding the loop must not see the playlist change under it.
  if (!ask(hooks_.secondTimerEnabled, false)) return;
  auto songLock = lockSong(seams);
  Log::message(QStringLiteral("Reset playlist"));
  const bool video = ask(seams.isPlayingVideo, false);
  const TSongPtr current = ask(seams.currentSong, TSongPtr());
  const bool cut = !current || (!current->IsSpotify() && current->HasCdg());
  call(seams.lockQueue);
  call(hooks_.clearQueue);
  call(seams.unlockQueue);
  call(seams.parkKaraoke);
  if (video) {
    call(seams.stopVideo);
    state_.remainingSeconds = 0;
    state_.currentDuration = 0;
    state_.songPlaying = false;
    return;
  }
  int fadeMs;
  if (ask(seams.isPaused, false)) {
    // Resumed directly: the command passed its password check already, and a refused second
    // prompt would leave the output paused under the next song.
    loop_.DoPause();
    fadeMs = kCutMs;
  } else if (cut) {
    fadeMs = kCutMs;
  } else {
    fadeMs = ask(seams.fadeValue, 0);
  }
  if (seams.fadeOutSong) seams.fadeOutSong(fadeMs);
  state_.songPlaying = false;
  state_.remainingSeconds = 0;
  state_.currentDuration = 0;
  const auto tr = [&seams](const QString& text) { return seams.translate ? seams.translate(text) : text; };
  if (seams.setInfo) seams.setInfo(tr(QStringLiteral("No songs chosen!")));
  if (seams.showLastingHint)
    seams.showLastingHint(QStringLiteral("No songs chosen!"), tr(QStringLiteral("Please choose a song...")));
  if (seams.setRemainingTime) seams.setRemainingTime(0);
}

// --- Volume -----------------------------------------------------------------------------------

void PlayControl::SetPlaybackVolume(double volume) {
  Log::MethodScope scope(QStringLiteral("SetPlaybackVolume"));
  const int v = static_cast<int>(std::trunc(volume));
  if (hooks_.setStreamVolume) hooks_.setStreamVolume(v);
  if (hooks_.setPlayerVolume) hooks_.setPlayerVolume(v);
}

void PlayControl::PlaybackSliderChanged(int position) {
  const PlayLoop::Hooks& seams = loop_.GetHooks();
  auto songLock = lockSong(seams);
  const TSongPtr current = ask(seams.currentSong, TSongPtr());
  // A song the player chose plays at the random-playback volume, which this slider leaves alone.
  if (!current || !current->IsRandomSong() || ask(seams.radioPanelVisible, false))
    SetPlaybackVolume(position);
}

void PlayControl::stepVolume(bool up) {
  const int step =
      TPropertyStorage::ReadInteger(kMainSection, QStringLiteral("Volume step"), kDefaultVolumeStep);
  const int position = ask(hooks_.playbackSliderPosition, 0);
  int next;
  if (up)
    next = kMaximumVolume - step > position ? position + step : kMaximumVolume;
  else
    next = step < position ? position - step : 0;
  if (hooks_.movePlaybackSlider) hooks_.movePlaybackSlider(next);
  TPropertyStorage::WriteInteger(kSettingsSection, QStringLiteral("SliderVol_Position"),
                                 ask(hooks_.playbackSliderPosition, next));
}

void PlayControl::volUpBtnClick() { stepVolume(true); }
void PlayControl::volDownBtnClick() { stepVolume(false); }

// --- Seeking ----------------------------------------------------------------------------------

bool PlayControl::seekable() {
  return state_.songPlaying && !isStreamed(ask(loop_.GetHooks().currentSong, TSongPtr()));
}

qint64 PlayControl::bytesPerSecond() {
  const TSongPtr song = ask(loop_.GetHooks().currentSong, TSongPtr());
  const qint64 length = ask(hooks_.lengthBytes, qint64(-1));
  // A song whose duration was not found gives no rate to seek by.
  if (!song || song->GetDuration() <= 0 || length <= 0) return 0;
  return length / song->GetDuration();
}

void PlayControl::songPositionSliderMouseDown() { loop_.positionSliderHeld = true; }

void PlayControl::songPositionSliderMouseUp() {
  if (ask(loop_.GetHooks().isPaused, false)) loop_.pauseButtonClick();
  if (seekable()) {
    Log::message(QStringLiteral("Song position CHANGE"));
    const qint64 position = ask(hooks_.sliderPosition, qint64(0));
    const qint64 length = ask(hooks_.lengthBytes, qint64(-1));
    if (length <= 0) {
      Log::error(QStringLiteral("Song position: the song's length is unknown"));
    } else if (position < length) {
      if (hooks_.setPositionBytes) hooks_.setPositionBytes(position);
    } else {
      loop_.nextButtonClick();
    }
    Log::message(QStringLiteral("Song position CHANGED"));
  }
  loop_.positionSliderHeld = false;
}

void PlayControl::IncrementSongPositionClick() {
  if (!seekable()) return;
  const PlayLoop::Hooks& seams = loop_.GetHooks();
  auto songLock = lockSong(seams);
  Log::message(QStringLiteral("Inc Song position"));
  const qint64 rate = bytesPerSecond();
  if (rate <= 0) return;
  const int step = TPropertyStorage::ReadInteger(kMainSection, QStringLiteral("IncrementSongPositionBy"),
                                                 kDefaultSeekSeconds);
  const qint64 position = ask(hooks_.sliderPosition, qint64(0)) + rate * step;
  if (position < ask(hooks_.lengthBytes, qint64(-1))) {
    if (hooks_.setPositionBytes) hooks_.setPositionBytes(position);
    // A second press before the next tick goes on from here.
    if (seams.setSliderPosition) seams.setSliderPosition(position);
  } else {
    loop_.nextButtonClick();
  }
}

void PlayControl::DecrementSongPositionClick() {
  if (!seekable()) return;
  const PlayLoop::Hooks& seams = loop_.GetHooks();
  auto songLock = lockSong(seams);
  Log::message(QStringLiteral("Dec Song position"));
  const qint64 rate = bytesPerSecond();
  if (rate <= 0) return;
  const int step = TPropertyStorage::ReadInteger(kMainSection, QStringLiteral("DecrementSongPositionBy"),
                                                 kDefaultSeekSeconds);
  qint64 position = ask(hooks_.sliderPosition, qint64(0)) - rate * step;
  if (position < 0) position = 0;
  if (hooks_.setPositionBytes) hooks_.setPositionBytes(position);
  if (seams.setSliderPosition) seams.setSliderPosition(position);
}

// --- Gestures and the video player -------------------------------------------------------------

bool PlayControl::QueueGesture(int gestureId) {
  switch (gestureId) {
    case StrokeGesture::kRight:
      loop_.nextButtonClick();
      return true;
    case StrokeGesture::kSquare:
      loop_.pauseButtonClick();
      return true;
    case StrokeGesture::kChevronLeft:
      call(hooks_.playPreviousSongClick);
      return true;
    case StrokeGesture::kChevronRight:
      call(hooks_.PlayNowClick);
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
  if (newState != MediaPlayerControl::kMediaOpen || !hooks_.mainPlayer) return;
  hooks_.mainPlayer->setFullScreen(OptionFlags::isPropertyOn(OptionCaption::kStartVideosInFullScreen));
}

void PlayControl::WMPPlayStateChange(int newState) {
  MediaPlayerControl* player = hooks_.mainPlayer;
  // Pausing a full-screen video only leaves full screen; the video plays on.
  if (!player || newState != MediaPlayerControl::kPaused || !player->fullScreen()) return;
  player->setFullScreen(false);
  player->controls().play();
}

// --- Pre-listen -------------------------------------------------------------------------------

void PlayControl::StartSongPreview(const TSongPtr& song) {
  if (!song) return;
  const TEqualizerValues values = ask(hooks_.equalizerValues, TEqualizerValues{}, false);
  call(hooks_.freePreview);
  if (hooks_.previewSong) hooks_.previewSong(song->GetFileName(), values);
}

void PlayControl::StopSongPreview() { call(hooks_.freePreview); }
