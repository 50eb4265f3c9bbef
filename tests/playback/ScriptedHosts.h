#pragma once
// Hosts of the queue and the engine whose answers a test sets one by one; an answer left unset is
// the idle or default host's. Declare them before the queue or engine they serve, or set the
// default back before they go.

#include <functional>

#include "playback/DefaultAudioEngineHost.h"
#include "playback/IdleQueueHost.h"

struct ScriptedEngineHost : DefaultAudioEngineHost {
  std::function<bool()> isEqualizerOn;
  std::function<bool()> isNormalizerOn;
  std::function<TSongPtr()> currentSong;
  std::function<void(const QString& title, const QString& text)> showHint;
  std::function<QString(const QString& text)> translate;

  bool IsEqualizerOn() override { return isEqualizerOn ? isEqualizerOn() : true; }
  bool IsNormalizerOn() override { return isNormalizerOn ? isNormalizerOn() : true; }
  TSongPtr CurrentSong() override { return currentSong ? currentSong() : nullptr; }
  void ShowHint(const QString& title, const QString& text) override {
    if (showHint) showHint(title, text);
  }
  QString Translate(const QString& text) override { return translate ? translate(text) : text; }
};

struct ScriptedQueueHost : IdleQueueHost {
  std::recursive_mutex* songLock = nullptr;
  std::function<TSongPtr()> currentSong;
  std::function<void()> forgetCurrentSong;
  std::function<void(const TSongPtr& song)> dropCovers;
  int secondsLeft = 0;

  std::recursive_mutex* SongLock() override { return songLock; }
  int SecondsLeft() override { return secondsLeft; }
  TSongPtr CurrentSong() override { return currentSong ? currentSong() : nullptr; }
  void ForgetCurrentSong() override {
    if (forgetCurrentSong) forgetCurrentSong();
  }
  void DropCovers(const TSongPtr& song) override {
    if (dropCovers) dropCovers(song);
  }
  void PickReady() override {}
};
