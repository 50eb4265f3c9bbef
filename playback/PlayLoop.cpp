/*
 * Carries playback on from tick to tick: it reads the time left from the engine, decides when to
 * fade out or cross into the next song, and takes that song from the queue or lets the chooser
 * pick one. The steps talk to each other through state_.remainingSeconds. A step that wants the
 * next song sets it to zero, and PlaySteps takes zero as the order to select, so
 * HandleOverlapCountdown has to run before that test. Next, stop and pause work on the same state,
 * and a later tick acts on what they leave there.
 */
#include "playback/PlayLoop.h"

#include <cmath>

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/AudioValues.h"
#include "playback/AutoChoice.h"
#include "playback/ImportReadiness.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerWindow.h"
#include "playback/QueueHint.h"
#include "playback/QueueSongsLock.h"
#include "playback/ShortcutAccess.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

namespace {

// Undefined and ready count as stopped too. A paused player does not, so CheckVideoState does not
// end a paused video.
bool stoppedState(int state) {
  return state == MediaPlayerControl::kUndefined || state == MediaPlayerControl::kStopped ||
         state == MediaPlayerControl::kReady;
}

}  // namespace

PlayLoop::PlayLoop(SongStart& start, PlayQueue& queue, TAudioHandler& engine, const AudioValues& values,
                   AutoChoice& chooser, PlayerWindow& window, ShortcutAccess& access,
                   const ImportReadiness& readiness, const PlayerSeams& seams)
    : start_(start),
      state_(start.State()),
      queue_(queue),
      engine_(engine),
      values_(values),
      chooser_(chooser),
      window_(window),
      access_(access),
      readiness_(readiness),
      seams_(seams) {}

// HandleOverlapCountdown uses the answer as a forecast: with an empty queue it decides whether the
// song to come counts as random.
bool PlayLoop::chooseWhenQueueEmpty() {
  return OptionFlags::isPropertyOn(OptionCaption::kRandomPlayIfQueueIsEmpty) ||
         OptionFlags::isPropertyOn(OptionCaption::kChooseFromPlaylistIfQueueIsEmpty);
}

bool PlayLoop::VideoPlayersStopped() {
  for (MediaPlayerControl* player : start_.VideoPlayers())
    if (player && !stoppedState(player->playState())) return false;
  return true;
}

void PlayLoop::StopVideo() {
  const auto [mainPlayer, secondPlayer] = start_.VideoPlayers();
  if (mainPlayer && !stoppedState(mainPlayer->playState())) mainPlayer->controls().stop();
  // The second monitor changes over only if its player was still running. Full screen and the
  // panel are dealt with in either case.
  if (secondPlayer && !stoppedState(secondPlayer->playState())) {
    secondPlayer->controls().stop();
    window_.SecondMonitorToSpectrum();
  }
  leaveFullScreen();
  window_.HideVideoPanel();
}

void PlayLoop::leaveFullScreen() {
  MediaPlayerControl* player = start_.MainPlayer();
  if (player && player->fullScreen()) player->setFullScreen(false);
}

void PlayLoop::ShowNothingChosen() {
  window_.SetInfo(Translate(QStringLiteral("No songs chosen!")));
  window_.ShowQueueHint(Translate(QStringLiteral("No songs chosen!")),
                        Translate(QStringLiteral("Please choose a song...")), QStringLiteral("0"),
                        QueueHint::kLastingMs);
}

void PlayLoop::disarm() {
  fadeArmed_ = false;
  overlapArmed_ = false;
}

// True means that no video is playing. The tick that finds the video ended still returns false,
// after clearing up.
bool PlayLoop::CheckVideoState() {
  if (!start_.IsPlayingVideo()) return true;
  if (VideoPlayersStopped()) {
    Log::message(QStringLiteral("Video Stopped"));
    state_.idleHintPending = true;
    leaveFullScreen();
    window_.HideVideoPanel();
    for (MediaPlayerControl* player : start_.VideoPlayers())
      if (player) player->controls().stop();
    start_.ResetCurrentSong();
    state_.remainingSeconds = 0;
    disarm();
    return false;
  }
  MediaPlayerControl* player = start_.VideoPlayerInUse();
  // For a video remainingSeconds holds the whole seconds already played, and the time left is
  // worked out for the display: at position 30.7 of a 200-second video it holds 30, and 170 is
  // shown.
  state_.remainingSeconds = static_cast<int>(std::trunc(player ? player->controls().currentPosition() : 0.0));
  start_.SetRemainingTime(state_.currentDuration - state_.remainingSeconds);
  return false;
}

// While the radio plays, currentDuration counts up the seconds heard and the time left is shown as
// zero. An open radio panel gives false as well, even with no station playing.
bool PlayLoop::HandleRadioTick() {
  if (readiness_.ApplicationReady() && engine_.IsRadioPlaying()) {
    state_.currentDuration += 1;
    start_.SetRemainingTime(0);
    return false;
  }
  return !window_.RadioPanelVisible();
}

void PlayLoop::CountdownTick() {
  if (state_.songPlaying) {
    const TSongPtr song = start_.CurrentSong();
    const bool streamed = song && song->IsSpotify();
    // The engine's clock is not read for a streamed song. Each tick takes one second off instead,
    // and the slider stays where it is.
    if (streamed)
      state_.remainingSeconds -= 1;
    else
      state_.remainingSeconds = engine_.GetTimeLeft();
    if (!positionSliderHeld && !streamed) window_.SetSliderPosition(qint64(engine_.GetPositionBytes()));
  }
  // PlaySteps selects the next song at exactly zero, so a count that slipped to -1 would keep it
  // in the countdown for good.
  if (state_.remainingSeconds < 0) state_.remainingSeconds = 0;
  start_.SetRemainingTime(state_.remainingSeconds);
}

void PlayLoop::HandleOverlapCountdown() {
  std::unique_lock songLock(start_.SongLock());
  QueueSongsLock queueLock(queue_);

  const int overlap = values_.GetOverlapValue();
  int fadeMs = values_.GetFadeValue();
  int fade = fadeMs / 1000;
  const TSongPtr current = start_.CurrentSong();
  int& remaining = state_.remainingSeconds;

  // This is the silent gap set up at the end of this method. CountdownTick leaves the count alone
  // while nothing plays, so it is lowered here: an overlap of -3 gives 3, 2, 1, 0, and the tick
  // that reaches 0 selects the next song.
  if (!current && !state_.songPlaying && remaining > 0) {
    Log::message(QStringLiteral("Handle overlap countdown"));
    remaining -= 1;
    return;
  }
  // The overlap never starts the next song before the fade-out began.
  const int fadeAt = std::max(fade, overlap);
  // With a fade of 5 and an overlap of 2, a song of 4 seconds never arms the fade, so it ends
  // without one, but it does arm the overlap. In a longer song a jump from 6 to 4 seconds still
  // fires the fade, since the test is "at or below".
  if (remaining > fadeAt) fadeArmed_ = true;
  if (remaining > overlap) overlapArmed_ = true;
  if (remaining > fade && remaining > overlap) return;

  const bool fadeDue = fadeArmed_ && remaining <= fadeAt;
  const bool overlapDue = overlapArmed_ && remaining <= overlap;
  // A negative overlap stands for a gap. It needs a current song, so the end of the gap does not
  // start another one.
  const bool gapDue = remaining == 0 && overlap < 0 && current;
  if (!fadeDue && !overlapDue && !gapDue) return;
  // Disarmed before the song types are compared, so a fade turned down there is not tried again at
  // the next tick. Time left that climbs back above the threshold arms it anew.
  if (fadeDue) fadeArmed_ = false;
  if (overlapDue) overlapArmed_ = false;

  bool nextIsRandom;
  const TSongPtr next = queue_.GetQueuedSong(0);
  if (next)
    nextIsRandom = next->IsRandomSong();
  else
    nextIsRandom = chooseWhenQueueEmpty();
  if (nextIsRandom != state_.currentIsRandom) {
    Log::message(QStringLiteral("No fade or overlap - nextSongType != prevSongType"));
    return;
  }
  // With a fade of 1500 ms and an overlap of 3 seconds, fade is 1 and is raised to 3, so the
  // fade-out lasts 3000 ms and spans the whole overlap. Since fadeAt is 3 as well, both fall due
  // at the same tick.
  if (fade < overlap) {
    Log::message(QStringLiteral("Overlap > fade"));
    fade = overlap;
    fadeMs = overlap * 1000;
  }
  if (fadeDue) {
    if (engine_.IsPaused()) {
      Log::message(QStringLiteral("Stopping paused song"));
      // Straight to the resume: a prompt here would leave the output paused under the next song.
      DoPause();
      engine_.FadeOutSong(1);
    } else {
      engine_.FadeOutSong(fadeMs);
    }
  }
  if (overlapDue) {
    Log::message(QStringLiteral("Start next song do to overlapTime"));
    // This writes to the shared state: PlaySteps sees the zero within the same tick and selects
    // the next song while the old one is still fading.
    remaining = 0;
  } else if (gapDue) {
    Log::message(QStringLiteral("Adding overlapTime gap before next song startes"));
    remaining = -overlap;
    start_.ResetCurrentSong();
    state_.songPlaying = false;
  }
}

bool PlayLoop::PlayRightAway() {
  TSongPtr song = state_.playRightAwaySong;
  if (!song) return false;
  // Forgotten before the file check, so a missing file is reported once and not at every tick.
  state_.playRightAwaySong.reset();
  song->SetRandomSong(false);
  if (!song->IsSpotify() && !seams_.FileExists(song->GetFileName())) {
    Log::message(QStringLiteral("Not playing song right away - File missing"));
    start_.ShowMissingFileInfo(song);
    return true;
  }
  Log::message(QStringLiteral("Playing song right away"));
  {
    QueueSongsLock queueLock(queue_);
    // The song goes to the front without a peak scan and without costing credit. StopCurrentSong
    // then brings the time left to zero, and a later PlaySteps takes the song from there.
    queue_.AddSongsToQueueDelayed({song}, true, true);
  }
  // The queue lock is released by now. StopCurrentSong takes the song lock, and
  // HandleOverlapCountdown takes the song lock before the queue's.
  StopCurrentSong();
  return true;
}

void PlayLoop::PlaySteps() {
  HandleOverlapCountdown();
  if (PlayRightAway()) return;
  if (state_.remainingSeconds != 0)
    CountdownTick();
  else
    selectNextSongToPlay();
}

void PlayLoop::selectNextSongToPlay() {
  Log::MethodScope scope(QStringLiteral("selectNextSongToPlay"));
  window_.ParkKaraoke();
  state_.songPlaying = false;
  window_.SetSliderPosition(0);
  // During a library scan nothing is taken from the queue. The time left stays zero, so the next
  // tick comes back here.
  if (LibraryScanMode.load() != 0) return;
  QueueSongsLock queueLock(queue_);
  disarm();
  if (queue_.GetQueueCount() > 0) {
    // A pick still waiting for its scan counts: nothing starts, and nothing is chosen instead.
    const TSongPtr song = queue_.RemoveSongFromQueue();
    if (song) start_.handleNormalSong(song);
  } else {
    chooser_.handleRandomSong();
  }
  window_.UpdateFullScreenVideoButton();
}

void PlayLoop::nextButtonClick() {
  // At exit neither the password nor the state of play may hold up the stop.
  if (!ApplicationClosing.load()) {
    if (!access_.checkShortcutPassword()) return;
    if (!state_.songPlaying && !engine_.IsPaused()) return;
  }
  StopCurrentSong();
}

void PlayLoop::StopCurrentSong() {
  Log::MethodScope scope(QStringLiteral("StopCurrentSong"));
  Log::message(QStringLiteral("StopCurrentSong"));
  std::unique_lock songLock(start_.SongLock());
  // Kept in a variable because DoPause below changes the engine's state, while the choice of the
  // fade still depends on it.
  const bool paused = engine_.IsPaused();
  if (!state_.songPlaying && !paused) return;
  const bool closing = ApplicationClosing.load();
  if (!closing) window_.ParkKaraoke();
  // A threshold left armed would count as reached once the time left is zero, and the next tick
  // could start a second fade-out.
  disarm();
  if (start_.IsPlayingVideo()) {
    StopVideo();
    state_.remainingSeconds = 0;
    state_.currentDuration = 0;
    state_.songPlaying = false;
    return;
  }
  // The first case that fits sets the fade: 1 ms for a paused song, for no song and for one with
  // CDG that is not streamed, then one second at exit, and otherwise the user's own setting.
  const TSongPtr current = start_.CurrentSong();
  int fadeMs;
  if (paused) {
    // Resumed directly: the end of a song never asks for the password.
    DoPause();
    fadeMs = 1;
  } else if (!current || (!current->IsSpotify() && current->HasCdg())) {
    fadeMs = 1;
  } else if (closing) {
    fadeMs = 1000;
  } else {
    fadeMs = values_.GetFadeValue();
  }
  engine_.FadeOutSong(fadeMs);
  // With zero left PlaySteps no longer asks the engine for the time, which may still be running
  // for the fading song.
  state_.remainingSeconds = 0;
  state_.currentDuration = 0;
  ShowNothingChosen();
  start_.SetRemainingTime(0);
  if (!closing) window_.ParkCoverWindow();
}

void PlayLoop::pauseButtonClick() {
  if (access_.checkShortcutPassword()) DoPause();
}

// Works in both directions: songPlaying set means pause, and cleared with time left means resume.
// The password is checked by pauseButtonClick, so the loop can call this without a prompt.
void PlayLoop::DoPause() {
  Log::MethodScope scope(QStringLiteral("DoPause"));
  const bool radio = engine_.IsRadioPlaying();
  if (state_.remainingSeconds <= 0 && !radio) return;
  auto caption = [this](const QString& text) { window_.SetPauseCaption(Translate(text)); };
  if (start_.IsPlayingVideo()) {
    MediaPlayerControl* player = start_.VideoPlayerInUse();
    // For a video the player's own state decides the direction, not songPlaying. The caption names
    // what the next press will do.
    const bool resume = player && player->playState() == MediaPlayerControl::kPaused;
    if (player) {
      if (resume)
        player->controls().play();
      else
        player->controls().pause();
    }
    caption(resume ? QStringLiteral("Pause") : QStringLiteral("Resume"));
    return;
  }
  if (state_.songPlaying) {
    state_.songPlaying = !engine_.PauseAudio();
    caption(radio ? QStringLiteral("Muted") : QStringLiteral("Resume"));
    window_.ShowKaraokePaused(true);
    return;
  }
  // If the output cannot be resumed, songPlaying stays false and the time left is kept, so another
  // press tries again.
  state_.songPlaying = engine_.ResumeAudio();
  caption(radio ? QStringLiteral("Mute") : QStringLiteral("Pause"));
  window_.ShowKaraokePaused(false);
  if (!state_.songPlaying) start_.ErrorMsg(QStringLiteral("Cannot start digital output"));
}
