#pragma once
// The play loop wired to a song start and its audio engine as the main window wires them, and
// the song record the loop's tests play: one wiring for the loop's, the admission's and the
// commands' tests.

#include <QString>

#include "core/TSong.h"
#include "playback/AudioValues.h"
#include "playback/PlayLoop.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

inline void WireLoopToSongStart(PlayLoop::Hooks& hooks, SongStart& start, TAudioHandler& engine,
                                AudioValues& values) {
  hooks.currentSong = [&start] { return start.CurrentSong(); };
  hooks.resetCurrentSong = [&start] { start.ResetCurrentSong(); };
  hooks.songLock = &start.SongLock();
  hooks.setRemainingTime = [&start](int seconds) { start.SetRemainingTime(seconds); };
  hooks.handleNormalSong = [&start](const TSongPtr& song) { start.handleNormalSong(song); };
  hooks.timeLeft = [&engine] { return engine.GetTimeLeft(); };
  hooks.positionBytes = [&engine] { return qint64(engine.GetPositionBytes()); };
  hooks.isPaused = [&engine] { return engine.IsPaused(); };
  hooks.fadeOutSong = [&engine](int ms) { engine.FadeOutSong(ms); };
  hooks.pauseAudio = [&engine] { return engine.PauseAudio(); };
  hooks.resumeAudio = [&engine] { return engine.ResumeAudio(); };
  hooks.fadeValue = [&values] { return values.GetFadeValue(); };
  hooks.overlapValue = [&values] { return values.GetOverlapValue(); };
}

// A song of the library around a generated file.
inline TSongPtr LoopTestSong(const QString& name, const QString& path, int duration,
                             bool chosenByPlayer = false) {
  TSongPtr song = std::make_shared<TSong>(name, QStringLiteral("Artist"), QStringLiteral("Album"), path,
                                          QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                          QStringLiteral("Pop"), duration, 3);
  song->SetRandomSong(chosenByPlayer);
  return song;
}
