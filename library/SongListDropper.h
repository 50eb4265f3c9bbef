#pragma once
// Lets go of lists of songs a table shows no more on a thread of its own:
// dropping a million shares of songs takes longer than showing the next
// screen of rows, and the window thread must not wait for it. The thread
// runs at the usual priority: one that only runs on idle cores could be
// stopped while it holds the process's memory map, and every page fault of
// the window thread would wait for it.
//
// Threads: Drop from any one thread; the songs whose last share goes here
// are deleted on this thread, as anywhere else songs are shared. The
// destructor lets go of what is still queued before it returns.

#include <QList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "core/TSong.h"

class QThread;

class SongListDropper {
 public:
  SongListDropper();
  ~SongListDropper();
  SongListDropper(const SongListDropper&) = delete;
  SongListDropper& operator=(const SongListDropper&) = delete;

  // Empties songs; a short list is simply dropped here.
  void Drop(QList<TSongPtr>& songs);
  // Returns once every list handed over so far has been let go of.
  void WaitUntilDropped();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<QList<TSongPtr>> queued_;
  bool busy_ = false;
  bool stopping_ = false;
  std::unique_ptr<QThread> thread_;
};
