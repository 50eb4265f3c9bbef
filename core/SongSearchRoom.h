#pragma once
// Room for a library search's results, made ready ahead on a pooled thread:
// lists reserved for the songs each of the search's shares may find, their
// pages brought in. Fresh memory costs a fault every 4 KB page (a million
// songs' pointers are 16 MB, and as much again for the other shares), and a
// search that takes it from here finds it ready. One search takes it; later
// searches allocate as usual, from memory the first one has used.
//
// Threads: Prepare and Take are called on one thread; the room is made on a
// pooled thread, which holds its own share of it, so the object may go at
// any time.

#include <QList>
#include <memory>
#include <vector>

#include "core/TSong.h"

class SongSearchRoom {
 public:
  SongSearchRoom();
  ~SongSearchRoom();
  SongSearchRoom(const SongSearchRoom&) = delete;
  SongSearchRoom& operator=(const SongSearchRoom&) = delete;

  // Room for a search over this many songs, made on a pooled thread; kept
  // when the room made or being made is already for at least as many.
  void Prepare(qsizetype songs);
  // The lists made, waited for while they are being made, and given up: the
  // first with room for all songs prepared for, the others for the further
  // shares' songs. None when nothing was prepared.
  std::vector<QList<TSongPtr>> Take();

 private:
  struct State;
  std::shared_ptr<State> state_;
};
