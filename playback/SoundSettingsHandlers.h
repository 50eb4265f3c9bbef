#pragma once
// What a moved sound value does to the playing song: each band, the reverb and the master volume
// reach the engine at once, the two volume sliders go through the play control, and the
// equaliser and normaliser switches take the effects off the playing channel or set them up
// again. Whoever moves a value (the settings dialog's sliders, a volume key, a remote client, a
// preset) moves the model only; the handler runs once, here.

#include <QObject>

#include "playback/AudioValues.h"

class PlayControl;
class SongStart;
class TAudioHandler;

class SoundSettingsHandlers : public QObject {
  Q_OBJECT
 public:
  // Not owned; all outlive this.
  SoundSettingsHandlers(AudioValues& values, TAudioHandler& engine, SongStart& start, PlayControl& control);

  // A band, the reverb or the master volume: the engine's parameter of the same index; the
  // volume sliders: the play control's handlers. The fade and overlap have none.
  void trackBarPositionChanged(int value, int position);
  // Under the song lock: off takes the equaliser off the playing channel, on sets it up again.
  void equalizerSliderStateChanged(bool on);
  // Under the song lock: the effects go and are set up again, with or without the normaliser.
  void normalizerSliderStateChanged();
  // The engine is about to go: moved values reach nothing from now on.
  void Release();

 private:
  void onSwitchChanged(AudioValues::Switch which, bool on);
  // GetEqualizerValues for the current song's kind, then SetupFX on the playing channel.
  void setUpEffects();

  AudioValues& values_;
  TAudioHandler& engine_;
  SongStart& start_;
  PlayControl& control_;
};
