#pragma once
// What the audio engine asks of the rest of the player: the settings dialog's switches, the
// current song, the peak scanner, the queue's hint bubble, translation, the streaming thread and
// the visualisation. The main window fills it in when it is built; until then, and in tests, the
// defaults keep the engine self-contained (switches on, no current song, hints only logged).

#include <QString>
#include <functional>

#include "core/TSong.h"
#include "platform/audio/AudioTypes.h"
#include "playback/TEqualizerValues.h"

struct AudioEngineHost {
  // The settings dialog's equaliser and normaliser switches.
  std::function<bool()> isEqualizerOn;
  std::function<bool()> isNormalizerOn;
  // The current song, read under the song lock; null when nothing plays. The shared pointer keeps
  // the record alive while the engine looks at it.
  std::function<TSongPtr()> currentSong;
  // Measures a song's peak at once, on the calling thread (sets its GainFactor).
  std::function<void(const TSongPtr& song, const TEqualizerValues& values)> scanPeak;
  // The queue's hint bubble: title and text, no picture, for the engine's 10000 ms.
  std::function<void(const QString& title, const QString& text)> showHint;
  // The main window's translation of a fixed text.
  std::function<QString(const QString& text)> translate;
  // Asks the streaming thread to stop playing its song.
  std::function<void()> stopStreamedPlayback;
  // Points the visualisation plug-in at a channel.
  std::function<void(AudioHandle channel)> setVisualisationChannel;
};
