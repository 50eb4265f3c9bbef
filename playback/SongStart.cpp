#include "playback/SongStart.h"

#include <exception>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/AudioValues.h"
#include "playback/TAudioHandler.h"

int SecondsLeft = 0;

namespace {

bool onAndEnabled(const QString& key) {
  return OptionFlags::isPropertyOn(key) && OptionFlags::isPropertyEnabled(key);
}

}  // namespace

SongStart::SongStart(TStringListEx<QString>& usage, TStringListEx<QString>& durations, TAudioHandler* engine,
                     const AudioValues* values, MediaPlayerControl* mainPlayer, Hooks hooks)
    : counts_(usage),
      durations_(durations, SongDurations::Hooks{hooks.videoLength,
                                                 [engine](const QString& path) {
                                                   return engine ? engine->GetSongLength(path) : 0;
                                                 },
                                                 [this](const QString& message) { ErrorMsg(message); }}),
      engine_(engine),
      values_(values),
      mainPlayer_(mainPlayer),
      hooks_(std::move(hooks)) {}

QString SongStart::translate(const QString& text) const {
  return hooks_.translate ? hooks_.translate(text) : text;
}

void SongStart::setCurrentSong(const TSongPtr& song) {
  std::lock_guard lock(songLock_);
  currentSong_ = song;
}

void SongStart::ResetCurrentSong() {
  Log::MethodScope scope(QStringLiteral("ResetCurrentSong"));
  setCurrentSong(nullptr);
  if (hooks_.broadcastNowPlaying) hooks_.broadcastNowPlaying();
}

void SongStart::StoreCurrentSong(const TSongPtr& song) { setCurrentSong(song); }

TSongPtr SongStart::CurrentSong() {
  std::lock_guard lock(songLock_);
  return currentSong_;
}

bool SongStart::IsPlayingVideo() {
  std::lock_guard lock(songLock_);
  return currentSong_ && currentSong_->IsVideo();
}

void SongStart::SetRemainingTime(int seconds) { SecondsLeft = seconds; }

void SongStart::ErrorMsg(const QString& message) {
  Log::MethodScope scope(QStringLiteral("ErrorMsg"));
  const QString errorText = engine_ ? engine_->GetErrorText() : QString();
  const QString text = message + QStringLiteral(" (Error code: ") + errorText + QStringLiteral(")");
  Log::error(text);
  if (hooks_.showMessage) hooks_.showMessage(text, QStringLiteral("Error"), 16);
}

int SongStart::GetPlaybackVolume() {
  Log::MethodScope scope(QStringLiteral("GetPlaybackVolume"));
  std::lock_guard lock(songLock_);
  if (!values_) return 100;
  const bool random = currentSong_ && currentSong_->IsRandomSong();
  return values_->GetEqualizerValues(random)[EqualizerIndex::kStreamVolume];
}

void SongStart::handleNormalSong(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("handleNormalSong"));
  if (!song) return;
  std::unique_lock lock(songLock_);

  if (hooks_.stopRadio) hooks_.stopRadio();
  state_.idleHintPending = true;

  setCurrentSong(song);
  if (hooks_.broadcastNowPlaying) hooks_.broadcastNowPlaying();

  playedList_.append(song);
  state_.currentIsRandom = song->IsRandomSong();

  if (hooks_.setInfo) hooks_.setInfo(song->GetArtist() + QStringLiteral(" - ") + song->GetTitle());

  state_.remainingSeconds = GetSongDuration(song);
  const int volume = GetPlaybackVolume();

  bool started = false;
  if (song->IsVideo()) {
    started = startVideo(song, volume);
  } else {
    if (!startAudio(song)) {
      // Nothing sounds: the loop moves on at its next tick, nothing is counted or published.
      if (state_.remainingSeconds < 0) {
        state_.remainingSeconds = 0;
        return;
      }
    } else {
      started = true;
    }
  }

  // Only a song that really sounds enters the history and the counts, so an unplayable file
  // never climbs the most-played list.
  if (started) recordStart(song);

  SetRemainingTime(state_.remainingSeconds);
  if (OptionFlags::isPropertyOn(OptionCaption::kShowCoverImages) && hooks_.displayCover)
    hooks_.displayCover(song, 1);
}

bool SongStart::startVideo(const TSongPtr& song, int volume) {
  const QString path = song->GetFileName();
  const bool showControls = OptionFlags::isPropertyOn(OptionCaption::kShowVideoControls);
  bool taken = false;
  try {
    if (onAndEnabled(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor) &&
        hooks_.playVideoOnSecondMonitor) {
      taken = hooks_.playVideoOnSecondMonitor(path, volume, showControls);
    } else if (mainPlayer_) {
      mainPlayer_->setFullScreen(false);
      mainPlayer_->settings().setVolume(volume);
      if (hooks_.prepareMainPlayer) hooks_.prepareMainPlayer();
      mainPlayer_->setURL(path);
      mainPlayer_->setUiMode(showControls ? QStringLiteral("full") : QStringLiteral("none"));
      mainPlayer_->setEnableContextMenu(showControls);
      if (hooks_.showVideoPanel) hooks_.showVideoPanel();
      taken = mainPlayer_->openState() == MediaPlayerControl::kMediaOpen;
    }
    Log::message(QStringLiteral("Playing video <") + path + QStringLiteral("> duration <") +
                 QString::number(state_.remainingSeconds) + QStringLiteral(">"));
    state_.currentDuration = state_.remainingSeconds;
    state_.idleHintPending = false;
    state_.songPlaying = true;
  } catch (const std::exception& error) {
    const QString what = QString::fromUtf8(error.what());
    Log::error(QStringLiteral("Secondary video ") + what);
    if (hooks_.showMessage) hooks_.showMessage(what, QStringLiteral("Error"), 16);
  }
  return taken;
}

bool SongStart::startAudio(const TSongPtr& song) {
  if (hooks_.setPauseCaption) hooks_.setPauseCaption(translate(QStringLiteral("Pause")));
  if (hooks_.secondMonitorToSpectrum) hooks_.secondMonitorToSpectrum();
  const int fadeMs = values_ ? values_->GetFadeValue() : 0;
  const int overlap = values_ ? values_->GetOverlapValue() : 0;
  bool started = false;
  try {
    const bool karaoke = !song->IsSpotify() && song->HasCdg();
    TEqualizerValues values{};
    if (values_) values = values_->GetEqualizerValues(song->IsRandomSong());
    if (karaoke) {
      const int length = hooks_.playKaraoke ? hooks_.playKaraoke(song, values, fadeMs) : -1;
      if (!hooks_.playKaraoke)
        Log::error(QStringLiteral("Karaoke window missing: <") + song->GetFileName() + ">");
      started = length >= 0;
      state_.remainingSeconds = length - overlap;
    } else if (song->IsSpotify()) {
      Hooks::Streamed result;
      if (hooks_.playStreamed) {
        result = hooks_.playStreamed(song);
      } else {
        Log::error(QStringLiteral("No streaming service for <") + song->GetFileName() + ">");
      }
      started = result.taken;
      state_.remainingSeconds = song->GetDuration();
      if (result.newToPlaylist && hooks_.insertSong) hooks_.insertSong(song);
    } else {
      const int length = engine_ ? engine_->PlaySong(song->GetFileName(), values, fadeMs) : -1;
      started = length >= 0;
      state_.remainingSeconds = length - overlap;
    }
    if (hooks_.setSliderPosition) hooks_.setSliderPosition(0);
    if (state_.remainingSeconds < 0) return false;
    if (!song->IsSpotify() && engine_ && hooks_.setSliderMaximum)
      hooks_.setSliderMaximum(std::max<int64_t>(0, engine_->GetLengthBytes()));
  } catch (const std::exception& error) {
    ErrorMsg(QStringLiteral("Error initializing song : ") + QString::fromUtf8(error.what()));
    state_.remainingSeconds = 0;
    started = false;
  }
  state_.currentDuration = state_.remainingSeconds;
  state_.songPlaying = true;
  return started;
}

void SongStart::recordStart(const TSongPtr& song) {
  if (state_.currentIsRandom) return;
  if (!historyList_.contains(song)) {
    historyList_.prepend(song);
    // The dropped song is released here; a song outside every root lives on while the queue or
    // the current song still shares it.
    while (historyList_.size() > kHistorySize) historyList_.removeLast();
  }
  Log::message(QStringLiteral("secondTimerTimer: Play next song - Not random"));
  counts_.AddPlay(song->GetFileName());
  if (hooks_.refreshSongList) hooks_.refreshSongList();
}

void SongStart::ShowMissingFileInfo(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("ShowMissingFileInfo"));
  if (!song || !hooks_.showHint) return;
  hooks_.showHint(
      translate(QStringLiteral("Error occured!")),
      translate(QStringLiteral("Song not found! Path:")) + QStringLiteral(" ") + song->GetFileName(),
      QStringLiteral("0"), kLastingHintMs);
}
