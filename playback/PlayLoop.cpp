#include "playback/PlayLoop.h"

#include <cmath>

#include "platform/log/Log.h"
#include "playback/HookCalls.h"

namespace {

using hook::ask;
using hook::call;

}  // namespace

PlayLoop::PlayLoop(PlayState& state, Hooks hooks) : state_(state), hooks_(std::move(hooks)) {}

QString PlayLoop::tr(const QString& text) const { return hooks_.translate ? hooks_.translate(text) : text; }

void PlayLoop::setRemaining(int seconds) {
  if (hooks_.setRemainingTime) hooks_.setRemainingTime(seconds);
}

void PlayLoop::disarm() {
  fadeArmed_ = false;
  overlapArmed_ = false;
}

bool PlayLoop::CheckVideoState() {
  if (!ask(hooks_.isPlayingVideo, false)) return true;
  if (ask(hooks_.videoPlayersStopped, true)) {
    Log::message(QStringLiteral("Video Stopped"));
    state_.idleHintPending = true;
    call(hooks_.closeVideo);
    call(hooks_.resetCurrentSong);
    state_.remainingSeconds = 0;
    disarm();
    return false;
  }
  state_.remainingSeconds = static_cast<int>(std::trunc(ask(hooks_.videoPositionSeconds, 0.0)));
  setRemaining(state_.currentDuration - state_.remainingSeconds);
  return false;
}

bool PlayLoop::HandleRadioTick() {
  if (ask(hooks_.importReady, true) && ask(hooks_.isRadioPlaying, false)) {
    state_.currentDuration += 1;
    setRemaining(0);
    return false;
  }
  return !ask(hooks_.radioPanelVisible, false);
}

void PlayLoop::CountdownTick() {
  if (state_.songPlaying) {
    const TSongPtr song = ask(hooks_.currentSong, TSongPtr());
    const bool streamed = song && song->IsSpotify();
    if (streamed)
      state_.remainingSeconds -= 1;
    else
      state_.remainingSeconds = ask(hooks_.timeLeft, 0);
    if (!positionSliderHeld && !streamed && hooks_.setSliderPosition)
      hooks_.setSliderPosition(ask(hooks_.positionBytes, qint64(0)));
  }
  if (state_.remainingSeconds < 0) state_.remainingSeconds = 0;
  setRemaining(state_.remainingSeconds);
}

void PlayLoop::HandleOverlapCountdown() {
  std::unique_lock<std::recursive_mutex> songLock;
  if (hooks_.songLock) songLock = std::unique_lock<std::recursive_mutex>(*hooks_.songLock);
  call(hooks_.lockQueue);
  struct Unlock {
    const std::function<void()>& f;
    ~Unlock() { call(f); }
  } unlock{hooks_.unlockQueue};

  const int overlap = ask(hooks_.overlapValue, 0);
  int fadeMs = ask(hooks_.fadeValue, 0);
  int fade = fadeMs / 1000;
  const TSongPtr current = ask(hooks_.currentSong, TSongPtr());
  int& remaining = state_.remainingSeconds;

  if (!current && !state_.songPlaying && remaining > 0) {
    Log::message(QStringLiteral("Handle overlap countdown"));
    remaining -= 1;
    return;
  }
  // The overlap never starts the next song before the fade-out began.
  const int fadeAt = std::max(fade, overlap);
  if (remaining > fadeAt) fadeArmed_ = true;
  if (remaining > overlap) overlapArmed_ = true;
  if (remaining > fade && remaining > overlap) return;

  const bool fadeDue = fadeArmed_ && remaining <= fadeAt;
  const bool overlapDue = overlapArmed_ && remaining <= overlap;
  const bool gapDue = remaining == 0 && overlap < 0 && current;
  if (!fadeDue && !overlapDue && !gapDue) return;
  if (fadeDue) fadeArmed_ = false;
  if (overlapDue) overlapArmed_ = false;

  bool nextIsRandom;
  const TSongPtr next = hooks_.queuedSong ? hooks_.queuedSong(0) : TSongPtr();
  if (next)
    nextIsRandom = next->IsRandomSong();
  else
    nextIsRandom = ask(hooks_.chooseWhenQueueEmpty, false);
  if (nextIsRandom != state_.currentIsRandom) {
    Log::message(QStringLiteral("No fade or overlap - nextSongType != prevSongType"));
    return;
  }
  if (fade < overlap) {
    Log::message(QStringLiteral("Overlap > fade"));
    fade = overlap;
    fadeMs = overlap * 1000;
  }
  if (fadeDue) {
    if (ask(hooks_.isPaused, false)) {
      Log::message(QStringLiteral("Stopping paused song"));
      // Straight to the resume: a prompt here would leave the output paused under the next song.
      DoPause();
      if (hooks_.fadeOutSong) hooks_.fadeOutSong(1);
    } else if (hooks_.fadeOutSong) {
      hooks_.fadeOutSong(fadeMs);
    }
  }
  if (overlapDue) {
    Log::message(QStringLiteral("Start next song do to overlapTime"));
    remaining = 0;
  } else if (gapDue) {
    Log::message(QStringLiteral("Adding overlapTime gap before next song startes"));
    remaining = -overlap;
    call(hooks_.resetCurrentSong);
    state_.songPlaying = false;
  }
}

bool PlayLoop::PlayRightAway() {
  TSongPtr song = state_.playRightAwaySong;
  if (!song) return false;
  state_.playRightAwaySong.reset();
  song->SetRandomSong(false);
  if (!song->IsSpotify() && !(hooks_.fileExists && hooks_.fileExists(song->GetFileName()))) {
    Log::message(QStringLiteral("Not playing song right away - File missing"));
    if (hooks_.showMissingFileInfo) hooks_.showMissingFileInfo(song);
    return true;
  }
  Log::message(QStringLiteral("Playing song right away"));
  if (hooks_.queueAtFrontCreditFree) hooks_.queueAtFrontCreditFree(song);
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
  call(hooks_.parkKaraoke);
  state_.songPlaying = false;
  if (hooks_.setSliderPosition) hooks_.setSliderPosition(0);
  if (ask(hooks_.libraryScanMode, 0) != 0) return;
  call(hooks_.lockQueue);
  struct Unlock {
    const std::function<void()>& f;
    ~Unlock() { call(f); }
  } unlock{hooks_.unlockQueue};
  disarm();
  if (ask(hooks_.queueCount, 0) > 0) {
    const TSongPtr song = ask(hooks_.takeFront, TSongPtr());
    if (song && hooks_.handleNormalSong) hooks_.handleNormalSong(song);
  } else {
    call(hooks_.handleRandomSong);
  }
  call(hooks_.updateFullScreenVideoButton);
}

void PlayLoop::nextButtonClick() {
  if (!ask(hooks_.applicationClosing, false)) {
    if (!ask(hooks_.checkShortcutPassword, true)) return;
    if (!state_.songPlaying && !ask(hooks_.isPaused, false)) return;
  }
  StopCurrentSong();
}

void PlayLoop::StopCurrentSong() {
  Log::MethodScope scope(QStringLiteral("StopCurrentSong"));
  Log::message(QStringLiteral("StopCurrentSong"));
  std::unique_lock<std::recursive_mutex> songLock;
  if (hooks_.songLock) songLock = std::unique_lock<std::recursive_mutex>(*hooks_.songLock);
  const bool paused = ask(hooks_.isPaused, false);
  if (!state_.songPlaying && !paused) return;
  const bool closing = ask(hooks_.applicationClosing, false);
  if (!closing) call(hooks_.parkKaraoke);
  disarm();
  if (ask(hooks_.isPlayingVideo, false)) {
    call(hooks_.stopVideo);
    state_.remainingSeconds = 0;
    state_.currentDuration = 0;
    state_.songPlaying = false;
    return;
  }
  const TSongPtr current = ask(hooks_.currentSong, TSongPtr());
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
    fadeMs = ask(hooks_.fadeValue, 0);
  }
  if (hooks_.fadeOutSong) hooks_.fadeOutSong(fadeMs);
  state_.remainingSeconds = 0;
  state_.currentDuration = 0;
  if (hooks_.setInfo) hooks_.setInfo(tr(QStringLiteral("No songs chosen!")));
  if (hooks_.showLastingHint)
    hooks_.showLastingHint(QStringLiteral("No songs chosen!"), tr(QStringLiteral("Please choose a song...")));
  setRemaining(0);
  if (!closing) call(hooks_.parkCoverWindow);
}

void PlayLoop::pauseButtonClick() {
  if (ask(hooks_.checkShortcutPassword, true)) DoPause();
}

void PlayLoop::DoPause() {
  Log::MethodScope scope(QStringLiteral("DoPause"));
  const bool radio = ask(hooks_.isRadioPlaying, false);
  if (state_.remainingSeconds <= 0 && !radio) return;
  auto caption = [this](const QString& text) {
    if (hooks_.setPauseCaption) hooks_.setPauseCaption(tr(text));
  };
  if (ask(hooks_.isPlayingVideo, false)) {
    const bool resume = ask(hooks_.videoPaused, false);
    if (hooks_.playOrPauseVideo) hooks_.playOrPauseVideo(resume);
    caption(resume ? QStringLiteral("Pause") : QStringLiteral("Resume"));
    return;
  }
  if (state_.songPlaying) {
    state_.songPlaying = !ask(hooks_.pauseAudio, false);
    caption(radio ? QStringLiteral("Muted") : QStringLiteral("Resume"));
    return;
  }
  state_.songPlaying = ask(hooks_.resumeAudio, false);
  caption(radio ? QStringLiteral("Mute") : QStringLiteral("Pause"));
  if (!state_.songPlaying && hooks_.errorMsg) hooks_.errorMsg(QStringLiteral("Cannot start digital output"));
}
