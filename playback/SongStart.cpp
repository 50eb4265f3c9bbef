/*
 * Takes one song from selection to a running countdown, with handleNormalSong as the driver. It
 * makes the song current first, because the volume depends on the current song's kind, then hands
 * it to startVideo or startAudio. Both report whether the song started and leave the seconds to
 * play in state_.remainingSeconds, which is then published for other readers. The current song is
 * guarded by a recursive lock held through the whole start. The class is also the length source of
 * its own duration lookup.
 */
#include "playback/SongStart.h"

#include <exception>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "platform/video/VideoPlayer.h"
#include "playback/AudioValues.h"
#include "playback/NowPlayingObserver.h"
#include "playback/PlayerWindow.h"
#include "playback/QueueHint.h"
#include "playback/RadioSwitch.h"
#include "playback/StreamedSongs.h"
#include "playback/TAudioHandler.h"
#include "videoheaders/VideoLength.h"

namespace {

// Both tests must pass: an option that is switched on but disabled counts as off.
bool onAndEnabled(const QString& key) {
  return OptionFlags::isPropertyOn(key) && OptionFlags::isPropertyEnabled(key);
}

}  // namespace

// durations_ receives *this before the object is complete. That works because the SongDurations
// constructor only stores the reference; it must not call back from there.
SongStart::SongStart(TStringListEx<QString>& usage, TStringListEx<QString>& durations,
                     std::mutex& durationsLock, TAudioHandler* engine, const AudioValues* values,
                     MediaPlayerControl* mainPlayer, PlayerWindow& window, StreamedSongs& streamed,
                     RadioSwitch& radio)
    : counts_(usage),
      durations_(durations, durationsLock, *this),
      engine_(engine),
      values_(values),
      mainPlayer_(mainPlayer),
      window_(window),
      streamed_(streamed),
      radio_(radio) {}

int SongStart::VideoLength(const QString& path) { return GetVideoLength(path); }

// Without an engine the length is 0, which the duration lookup treats as unknown: nothing is
// cached and no error box appears.
int SongStart::SongLength(const QString& path) { return engine_ ? engine_->GetSongLength(path) : 0; }

// GetSongLength puts its first error code back before it throws, so the code that ErrorMsg appends
// belongs to the failed measurement.
void SongStart::LengthError(const QString& message) { ErrorMsg(message); }

void SongStart::setCurrentSong(const TSongPtr& song) {
  std::lock_guard lock(songLock_);
  currentSong_ = song;
}

// handleNormalSong calls this while holding songLock_. The observer may call CurrentSong on the
// same thread, but must not wait for another thread that needs the lock.
void SongStart::tellNowPlaying() {
  if (nowPlaying_) nowPlaying_->NowPlayingChanged();
}

void SongStart::ResetCurrentSong() {
  Log::MethodScope scope(QStringLiteral("ResetCurrentSong"));
  setCurrentSong(nullptr);
  tellNowPlaying();
}

void SongStart::StoreCurrentSong(const TSongPtr& song) { setCurrentSong(song); }

// Returns a shared pointer, so the caller's song stays alive after the lock is released, even if
// another song becomes current.
TSongPtr SongStart::CurrentSong() {
  std::lock_guard lock(songLock_);
  return currentSong_;
}

// The null test and the use of the song share one lock, so the song cannot be replaced between
// them.
bool SongStart::IsPlayingVideo() {
  std::lock_guard lock(songLock_);
  return currentSong_ && currentSong_->IsVideo();
}

void SongStart::ErrorMsg(const QString& message) {
  Log::MethodScope scope(QStringLiteral("ErrorMsg"));
  const QString errorText = engine_ ? engine_->GetErrorText() : QString();
  const QString text = message + QStringLiteral(" (Error code: ") + errorText + QStringLiteral(")");
  Log::error(text);
  window_.ShowMessage(text, QStringLiteral("Error"), 16);
}

// With no current song the guests' values are used, and without any values the volume is 100.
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
  // The lock is recursive, so setCurrentSong and GetPlaybackVolume can take it again on this
  // thread. Other threads wait until the start is finished and do not see a half-started song.
  std::unique_lock lock(songLock_);

  // A song that starts ends the radio station, and radio mode forgets it.
  if (engine_) engine_->StopRadio();
  radio_.RadioStationStopped();
  state_.idleHintPending = true;

  setCurrentSong(song);
  tellNowPlaying();

  playedList_.append(song);
  // recordStart reads this flag, so it has to be set before the song is started.
  state_.currentIsRandom = song->IsRandomSong();

  window_.SetInfo(song->GetArtist() + QStringLiteral(" - ") + song->GetTitle());

  // This is the countdown of a video; startAudio replaces it with its own. The call still matters
  // for a streamed song, because it may fill the duration field that startAudio reads.
  state_.remainingSeconds = GetSongDuration(song);
  // Takes the song's kind from currentSong_, so it must come after setCurrentSong.
  const int volume = GetPlaybackVolume();

  bool started = false;
  if (song->IsVideo()) {
    started = startVideo(song, volume);
  } else {
    const AudioStart audio = startAudio(song);
    started = audio.sounds;
    if (audio.endsAtOnce) {
      // The loop moves on at its next tick and nothing is published. A song shorter than the
      // overlap still sounds, so it is counted; a file that cannot play is not.
      state_.remainingSeconds = 0;
      if (started) recordStart(song);
      return;
    }
  }

  // Only a song that really sounds enters the history and the counts, so an unplayable file
  // never climbs the most-played list.
  if (started) recordStart(song);

  SetRemainingTime(state_.remainingSeconds);
  if (OptionFlags::isPropertyOn(OptionCaption::kShowCoverImages)) window_.DisplayCover(song, 1);
}

// Makes the same choice as startVideo. If the two tests differed, callers would control a player
// that is not showing the video.
MediaPlayerControl* SongStart::VideoPlayerInUse() {
  return onAndEnabled(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor) ? window_.SecondMonitorPlayer()
                                                                             : mainPlayer_;
}

std::array<MediaPlayerControl*, 2> SongStart::VideoPlayers() {
  return {mainPlayer_, window_.SecondMonitorPlayer()};
}

bool SongStart::startVideo(const TSongPtr& song, int volume) {
  const QString path = song->GetFileName();
  const bool showControls = OptionFlags::isPropertyOn(OptionCaption::kShowVideoControls);
  bool taken = false;
  try {
    if (onAndEnabled(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor)) {
      taken = window_.PlayVideoOnSecondMonitor(path, volume, showControls);
    } else if (mainPlayer_) {
      mainPlayer_->setFullScreen(false);
      mainPlayer_->settings().setVolume(volume);
      // The video's sound goes to the device the songs play on.
      if (auto* video = dynamic_cast<VideoPlayer*>(mainPlayer_); video && engine_)
        video->setAudioDevice(engine_->GetPlaybackDevice());
      mainPlayer_->setURL(path);
      mainPlayer_->setUiMode(showControls ? QStringLiteral("full") : QStringLiteral("none"));
      mainPlayer_->setEnableContextMenu(showControls);
      window_.ShowVideoPanel();
      taken = mainPlayer_->openState() == MediaPlayerControl::kMediaOpen;
    }
    Log::message(QStringLiteral("Playing video <") + path + QStringLiteral("> duration <") +
                 QString::number(state_.remainingSeconds) + QStringLiteral(">"));
    // A video counts down its full length; no overlap is taken off.
    state_.currentDuration = state_.remainingSeconds;
    state_.idleHintPending = false;
    state_.songPlaying = true;
  } catch (const std::exception& error) {
    const QString what = QString::fromUtf8(error.what());
    Log::error(QStringLiteral("Secondary video ") + what);
    window_.ShowMessage(what, QStringLiteral("Error"), 16);
  }
  return taken;
}

SongStart::AudioStart SongStart::startAudio(const TSongPtr& song) {
  window_.SetPauseCaption(Translate(QStringLiteral("Pause")));
  window_.SecondMonitorToSpectrum();
  const int fadeMs = values_ ? values_->GetFadeValue() : 0;
  const int overlap = values_ ? values_->GetOverlapValue() : 0;
  bool started = false;
  try {
    // A streamed song is never treated as karaoke, and HasCdg is not asked for it.
    const bool karaoke = !song->IsSpotify() && song->HasCdg();
    TEqualizerValues values{};
    // A karaoke song is sung to at the guests' volume, whoever chose it.
    if (values_) values = values_->GetEqualizerValues(!karaoke && song->IsRandomSong());
    if (karaoke) {
      window_.ShowKaraokeWindow(song);
      const int length = engine_ ? engine_->PlayKaraokeSong(song->GetFileName(), values, fadeMs) : -1;
      started = length >= 0;
      // The next song may start overlap seconds before this one ends. With an overlap of 5, a 200
      // second song counts down from 195.
      state_.remainingSeconds = length - overlap;
    } else if (song->IsSpotify()) {
      const StreamedSongs::StreamedStart result = streamed_.PlayStreamed(song);
      started = result.taken;
      state_.remainingSeconds = song->GetDuration();
      if (result.newToPlaylist) streamed_.InsertSong(song);
    } else {
      const int length = engine_ ? engine_->PlaySong(song->GetFileName(), values, fadeMs) : -1;
      // -1 marks a file that did not start, and also stands in for a missing engine. A length of 0
      // still counts as started.
      started = length >= 0;
      state_.remainingSeconds = length - overlap;
    }
    window_.SetSliderPosition(0);
    // With an overlap of 5, a 3 second song gives -2 and a failed one -1 - 5 = -6. Both end at
    // once, but only the first has started set. This return comes before currentDuration and
    // songPlaying are written, so they keep their earlier values.
    if (state_.remainingSeconds < 0) return {started, true};
    // A streamed song has no file stream whose length in bytes could be the slider's range. A
    // negative length becomes 0.
    if (!song->IsSpotify() && engine_)
      window_.SetSliderMaximum(std::max<int64_t>(0, engine_->GetLengthBytes()));
  } catch (const std::exception& error) {
    ErrorMsg(QStringLiteral("Error initializing song : ") + QString::fromUtf8(error.what()));
    // 0 is not negative, so endsAtOnce stays false and the caller publishes a countdown of 0.
    state_.remainingSeconds = 0;
    started = false;
  }
  state_.currentDuration = state_.remainingSeconds;
  state_.songPlaying = true;
  return {started, false};
}

// Automatic choices leave here at once and reach neither the history nor the counts.
void SongStart::recordStart(const TSongPtr& song) {
  if (state_.currentIsRandom) return;
  // A song already in the history keeps its place rather than moving to the front, yet its play is
  // still counted below.
  if (!historyList_.contains(song)) {
    historyList_.prepend(song);
    // The dropped song is released here; a song outside every root lives on while the queue or
    // the current song still shares it.
    while (historyList_.size() > kHistorySize) historyList_.removeLast();
  }
  Log::message(QStringLiteral("secondTimerTimer: Play next song - Not random"));
  counts_.AddPlay(song->GetFileName());
  window_.RefreshSongList();
}

void SongStart::ShowMissingFileInfo(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("ShowMissingFileInfo"));
  if (!song) return;
  window_.ShowQueueHint(
      Translate(QStringLiteral("Error occured!")),
      Translate(QStringLiteral("Song not found! Path:")) + QStringLiteral(" ") + song->GetFileName(),
      QStringLiteral("0"), QueueHint::kLastingMs);
}
