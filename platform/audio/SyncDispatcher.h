#pragma once
// The library's callback thread: hands AudioEvents to the library in the order they were raised;
// the library calls the user's sync procedures and destroys freed channels there.
//
// Two ways in, so no poster ever waits for the callbacks (which may wait for a lock the poster
// holds, as the engine's do):
// - post(), for the mixing thread: a bounded lock-free ring and a semaphore post, neither of which
//   locks nor allocates. When the ring is full the caller keeps the event itself and calls
//   noteMissed(); the handler then gets a Recover event, in raise order, and collects what was kept.
// - postQueued(), for every other thread: an unbounded queue under a short-held mutex.
// Every event is stamped from one counter when raised; the thread delivers the lowest stamp first.

#include <semaphore.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/audio/AudioEventQueue.h"

class SyncDispatcher {
 public:
  using Handler = std::function<void(const AudioEvent&)>;

  static constexpr size_t kRingCapacity = 4096;

  explicit SyncDispatcher(Handler handler, size_t ringCapacity = kRingCapacity);
  ~SyncDispatcher();  // delivers what is queued, then ends the thread
  SyncDispatcher(const SyncDispatcher&) = delete;
  SyncDispatcher& operator=(const SyncDispatcher&) = delete;

  // A new stamp, for an event the mixing thread keeps without trying the ring.
  uint64_t stamp() { return raised_.fetch_add(1) + 1; }
  // From the mixing thread: never blocks; false when the ring is full. *raisedAt receives the
  // event's stamp either way, for the caller to keep with an event it could not post.
  bool post(const AudioEvent& event, uint64_t* raisedAt = nullptr);
  // From the mixing thread, for an event it kept: the handler is sent a Recover event stamped
  // with the earliest such raisedAt.
  void noteMissed(uint64_t raisedAt);
  // From any other thread: never waits. From a sync callback the event is handled right after the
  // current one.
  void postQueued(const AudioEvent& event);
  // Returns once everything posted before the call has been handled (at once on the callback
  // thread, which cannot wait for itself).
  void waitUntilDelivered();
  bool onDispatcherThread() const;
  // Events posted from now on are stamped later than this value.
  uint64_t now() const { return raised_.load(); }

 private:
  void run();
  bool deliverNext();
  void deliver(const AudioEvent& event);

  Handler handler_;
  AudioEventQueue ring_;
  std::atomic<uint64_t> missedSince_{0};  // 0: nothing kept
  std::mutex queuedMutex_;                // held only to look at, add or take one event
  std::deque<AudioEvent> queued_;
  sem_t wake_;
  std::deque<AudioEvent> ownEvents_;  // posted by the dispatcher thread itself
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> raised_{0};
  std::atomic<uint64_t> barriersPosted_{0};
  std::atomic<uint64_t> barriersDone_{0};
  std::thread thread_;
};
