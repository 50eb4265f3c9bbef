/*
 * Turns the signals of the sound value model into calls on the engine and the play control.
 * Position changes are sorted by their index, while both switches rebuild or remove the effects
 * under the song lock, so the song cannot change between choosing its values and applying them.
 */
#include "playback/SoundSettingsHandlers.h"

#include <mutex>

#include "playback/PlayControl.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

SoundSettingsHandlers::SoundSettingsHandlers(AudioValues& values, TAudioHandler& engine, SongStart& start,
                                             PlayControl& control)
    : values_(values), engine_(engine), start_(start), control_(control) {
  connect(&values_, &AudioValues::PositionChanged, this, &SoundSettingsHandlers::trackBarPositionChanged);
  connect(&values_, &AudioValues::SwitchChanged, this, &SoundSettingsHandlers::onSwitchChanged);
}

void SoundSettingsHandlers::trackBarPositionChanged(int value, int position) {
  if (value == AudioValues::Playback) {
    control_.PlaybackSliderChanged(position);
  } else if (value == AudioValues::RandomPlayback) {
    control_.RandomPlaybackSliderChanged(position);
  } else if (value <= AudioValues::Master) {
    // The volume sliders are handled above, so only indexes up to Master arrive here; higher ones
    // are ignored.
    engine_.SetEQParam(value, position);
  }
}

void SoundSettingsHandlers::Release() { disconnect(&values_, nullptr, this, nullptr); }

void SoundSettingsHandlers::onSwitchChanged(AudioValues::Switch which, bool on) {
  if (which == AudioValues::Switch::Equalizer) equalizerSliderStateChanged(on);
  if (which == AudioValues::Switch::Normalizer) normalizerSliderStateChanged();
}

void SoundSettingsHandlers::equalizerSliderStateChanged(bool on) {
  std::unique_lock songLock(start_.SongLock());
  if (on)
    setUpEffects();
  else
    engine_.RemoveFX();
}

void SoundSettingsHandlers::normalizerSliderStateChanged() {
  std::unique_lock songLock(start_.SongLock());
  // Removing first keeps the effects from being set up twice; both switch positions take this
  // path.
  engine_.RemoveFX();
  setUpEffects();
}

void SoundSettingsHandlers::setUpEffects() {
  // The callers already hold the recursive song lock. No current song selects the guests' values.
  const TSongPtr current = start_.CurrentSong();
  engine_.SetupFX(values_.GetEqualizerValues(current && current->IsRandomSong()), 0);
}
