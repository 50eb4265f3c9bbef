#pragma once
// The play queue as the playlist manager fills and saves it. Callers hold the
// queue lock around every other call.

#include <QList>

#include "core/TSong.h"

class PlaylistQueue {
 public:
  virtual ~PlaylistQueue() = default;

  virtual void LockSongs() = 0;
  virtual void UnlockSongs() = 0;
  // atTopNow: the first song goes to the front at once; creditFree: no credit is taken.
  virtual void AddSongsToQueueDelayed(const QList<TSongPtr>& list, bool atTopNow, bool creditFree) = 0;
  virtual void ClearQueue() = 0;
  virtual int GetQueueCount() = 0;
  virtual TSongPtr GetQueuedSong(int index) = 0;
};
