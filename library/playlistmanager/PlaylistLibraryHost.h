#pragma once
// What the library half asks of the playlist manager window it sits in.

#include "core/TSong.h"

class PlaylistLibraryHost {
 public:
  virtual ~PlaylistLibraryHost() = default;

  // Appends the song to the playlist view (a song already there beeps).
  virtual void AddToPlaylist(const TSongPtr& song) = 0;
  // The window edits the play queue: the library half is hidden and never refills.
  virtual bool InQueueMode() const = 0;
};
