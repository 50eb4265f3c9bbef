#pragma once
// Holds a queue's song lock for a scope; nothing when there is no queue yet
// (the playlist manager before the player attaches). The lock is recursive, so
// commands nested by pumped events may take it again on the same thread.

#include "playback/PlaylistQueue.h"

class QueueSongsLock {
 public:
  explicit QueueSongsLock(PlaylistQueue* queue) : queue_(queue) {
    if (queue_) queue_->LockSongs();
  }
  explicit QueueSongsLock(PlaylistQueue& queue) : QueueSongsLock(&queue) {}
  ~QueueSongsLock() {
    if (queue_) queue_->UnlockSongs();
  }
  QueueSongsLock(const QueueSongsLock&) = delete;
  QueueSongsLock& operator=(const QueueSongsLock&) = delete;

 private:
  PlaylistQueue* queue_;
};
