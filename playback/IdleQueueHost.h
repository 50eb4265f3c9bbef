#pragma once
// The host of a queue that nothing plays from: the screensaver's copy and tests.

#include "playback/QueueHost.h"

class IdleQueueHost : public QueueHost {
 public:
  std::recursive_mutex* SongLock() override { return nullptr; }
  TSongPtr CurrentSong() override { return nullptr; }
  void ForgetCurrentSong() override {}
  int SecondsLeft() override { return 0; }
  void DropCovers(const TSongPtr&) override {}
  void PickReady() override {}

  // One shared instance: it holds no state.
  static IdleQueueHost& Instance() {
    static IdleQueueHost host;
    return host;
  }
};
