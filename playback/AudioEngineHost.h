#pragma once
// What the audio engine asks of the rest of the player: the settings dialog's switches, the
// current song, the queue's hint bubble, translation, the streaming thread and the end of a station.
// The player implements it; until one is set, and in tests, DefaultAudioEngineHost keeps the
// engine self-contained. Called from the UI thread, the peak scanner and the sync thread.

#include <QString>

#include "core/TSong.h"
#include "platform/audio/AudioTypes.h"

class AudioEngineHost {
 public:
  virtual ~AudioEngineHost() = default;

  // The settings dialog's equaliser and normaliser switches.
  virtual bool IsEqualizerOn() = 0;
  virtual bool IsNormalizerOn() = 0;
  // The current song, read under the song lock; null when nothing plays. The shared pointer keeps
  // the record alive while the engine looks at it.
  virtual TSongPtr CurrentSong() = 0;
  // The queue's hint bubble: title and text, no picture, for the engine's kHintMs.
  virtual void ShowHint(const QString& title, const QString& text) = 0;
  virtual QString Translate(const QString& text) = 0;
  // Asks the streaming thread to stop playing its song.
  virtual void StopStreamedPlayback() = 0;
  // The station's channel ended by itself (the server closed, the network went, or it stalled
  // past the network time-out); told once per channel, on the library's sync thread. A station
  // stopped by StopRadio or StopAll is not reported.
  virtual void RadioStreamEnded() = 0;
};
