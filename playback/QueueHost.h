#pragma once
// What the play queue asks of the player that plays its songs: the current song with its lock,
// forgetting it, the seconds it has left, dropping a song's cached covers, and a pick ready for
// its admission. The screensaver's copy of the queue and tests use IdleQueueHost.

#include <mutex>

#include "core/TSong.h"

class QueueHost {
 public:
  virtual ~QueueHost() = default;

  // The current-song lock, taken by ClearQueue around its walk of the queue; null when none.
  virtual std::recursive_mutex* SongLock() = 0;
  // The current song, read under SongLock; null when nothing plays.
  virtual TSongPtr CurrentSong() = 0;
  // Sets the current song to none and pushes the now-playing state to remote clients.
  virtual void ForgetCurrentSong() = 0;
  // The seconds left of the current song as the play loop publishes them.
  virtual int SecondsLeft() = 0;
  // Drops the song's cached covers at the row and song-hint sizes, under the cache's own lock.
  virtual void DropCovers(const TSongPtr& song) = 0;
  // A scanned pick waits for its admission; called on the scanner's thread.
  virtual void PickReady() = 0;
};
