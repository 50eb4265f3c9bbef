#pragma once
// The product's playback assembly for the benchmarks: the real Player around the tests' stand-ins
// for the window, its tick, the shortcut lock, the streaming service and the library, the player's
// own queue (never shown), the sound values, the queue size and a ready import state. The engine is
// the caller's (the "No sound" device).

#include "library/ImportState.h"
#include "playback/AudioValues.h"
#include "playback/Player.h"
#include "playback/QueueSizeValue.h"
#include "tests/playback/FakeChoiceLibrary.h"
#include "tests/playback/FakePlayerTicks.h"
#include "tests/playback/FakePlayerWindow.h"
#include "tests/playback/FakeShortcutAccess.h"
#include "tests/playback/FakeStreamedSongs.h"

class BenchPlayer {
 public:
  BenchPlayer(TAudioHandler& engine, ChoiceLibrary& library,
              const PlayerSeams& seams = SystemPlayerSeams::Instance())
      : player(window, {ticks, access, streaming, importState, queueSize}, library, engine, values, lists,
               nullptr, seams),
        queue(player.Queue()) {
    importState.SetImportState(ImportState::kApplicationReady);
    // The admission step would run between the timed calls: the benchmarks step nothing visible.
    player.StepAdmissionByHand();
  }

  // Puts songs straight into the queue, as the admission step does once their peaks are known.
  void admit(const QList<TSongPtr>& songs) {
    queue.LockSongs();
    for (const TSongPtr& song : songs) queue.AddSongToQueue(song, false, true);
    queue.UnlockSongs();
  }

  void clearQueue() {
    queue.LockSongs();
    queue.ClearQueue();
    queue.UnlockSongs();
  }

  FakePlayerWindow window;
  FakePlayerTicks ticks;
  FakeShortcutAccess access;
  FakeStreamedSongs streaming;
  ImportState importState;
  QueueSizeValue queueSize;
  AudioValues values;
  PlayCountLists lists;
  Player player;
  PlayQueue& queue;
};
