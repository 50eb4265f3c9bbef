#pragma once
// The product's playback assembly for the benchmarks: the real Player around the tests' stand-ins
// for the window and the library, the player's own queue (never shown), and the sound values. The
// engine is the caller's (the "No sound" device).


#include "playback/AudioValues.h"
#include "playback/Player.h"
#include "tests/playback/FakeChoiceLibrary.h"
#include "tests/playback/FakePlayerWindow.h"

class BenchPlayer {
 public:
  BenchPlayer(TAudioHandler& engine, ChoiceLibrary& library,
              const PlayerSeams& seams = SystemPlayerSeams::Instance())
      : player(window, library, engine, values, nullptr, seams), queue(player.Queue()) {
    // The admission step would run between the timed calls: the benchmarks step nothing visible.
    player.QueueTimer().stop();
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
  AudioValues values;
  Player player;
  PlayQueue& queue;
};
