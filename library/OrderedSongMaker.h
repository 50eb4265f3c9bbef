#pragma once
// Makes the songs of walked files on a pool of worker threads while the walk
// goes on, and hands them back in the order the walk found them, so that what
// is filed (and written) is the same whatever the number of threads. With one
// thread the songs are made on the caller's thread as each file is added.
// Add, DeliverReady and Finish are called from one thread only (the walk's).

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/TSong.h"

class FoundSongMaker;
class MadeSongs;
struct FoundFile;

class OrderedSongMaker {
 public:
  // make may be none (files are handed back without a song); make and
  // deliver are kept, not owned. When stop is set, files not yet read are
  // handed back without a song.
  OrderedSongMaker(FoundSongMaker* make, int threads, const std::atomic<bool>& stop, MadeSongs& deliver);
  ~OrderedSongMaker();
  OrderedSongMaker(const OrderedSongMaker&) = delete;
  OrderedSongMaker& operator=(const OrderedSongMaker&) = delete;

  // The pool's size: at least two readers, one a core beyond that.
  static int DefaultThreads();

  // Queues a file; hands back what is ready. Waits while too many files are
  // queued, so the walk never runs far ahead of the readers.
  void Add(const QString& root, const QString& path);
  // Hands back every song made so far that is next in the walk's order.
  void DeliverReady();
  // Waits for the last song and hands back the rest.
  void Finish();

 private:
  struct Job;

  TSongPtr makeOne(const QString& root, const QString& path) const;
  void work();
  // Waits until a chunk of songs (or every queued one) is ready in order;
  // called with mutex_ held.
  void waitForReady(std::unique_lock<std::mutex>& lock);
  // Takes the ready front of the queue; called with mutex_ held.
  std::vector<Job> takeReady();
  void deliver(std::vector<Job>& jobs);

  FoundSongMaker* make_;
  const std::atomic<bool>& stop_;
  MadeSongs& deliver_;
  std::mutex mutex_;
  std::condition_variable workWaiting_;
  std::condition_variable jobDone_;
  std::deque<Job> jobs_;    // in the walk's order; the front is handed back first
  size_t taken_ = 0;        // jobs_ below this index are taken by a worker (or done)
  size_t readyEnd_ = 0;     // jobs_ below this index are done
  size_t readyWanted_ = 0;  // the walk waits until readyEnd_ reaches this; 0: it does not wait
  int idleWorkers_ = 0;     // workers waiting for a job
  bool closing_ = false;
  std::vector<std::thread> workers_;
};
