#pragma once
// What the play queue asks of the main window. Each hook may stay empty: the queue then skips
// that step (tests and the screensaver's copy of the queue leave them empty).

#include <functional>
#include <mutex>

#include "core/TSong.h"

struct QueueHooks {
  // The current-song lock, taken by ClearQueue around its walk of the queue.
  std::recursive_mutex* songLock = nullptr;
  // The current song, read under songLock; null when nothing plays.
  std::function<TSongPtr()> currentSong;
  // Sets the current song to none and pushes the now-playing state to remote clients.
  std::function<void()> forgetCurrentSong;
  // Drops the song's cached covers at the row and song-hint sizes, under the cache's own lock.
  std::function<void(const TSongPtr& song)> dropCovers;
  // The seconds left of the current song as the play loop publishes them (SecondsLeft).
  std::function<int()> secondsLeft;
};
