#pragma once
// The engine's host when no player is attached: switches on, no current song, hints only logged
// (the engine logs every hint itself), texts untranslated, no streaming thread.

#include "playback/AudioEngineHost.h"

class DefaultAudioEngineHost : public AudioEngineHost {
 public:
  bool IsEqualizerOn() override { return true; }
  bool IsNormalizerOn() override { return true; }
  TSongPtr CurrentSong() override { return nullptr; }
  void ShowHint(const QString&, const QString&) override {}
  QString Translate(const QString& text) override { return text; }
  void StopStreamedPlayback() override {}
  void RadioStreamEnded() override {}

  // One shared instance: it holds no state.
  static DefaultAudioEngineHost& Instance() {
    static DefaultAudioEngineHost host;
    return host;
  }
};
