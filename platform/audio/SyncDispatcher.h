#pragma once
// The library's callback thread: takes AudioEvents off the queue in order and hands them to the
// library, which calls the user's sync procedures and destroys freed channels there. The mixing
// thread wakes it with a semaphore post, which neither locks nor allocates.

#include <semaphore.h>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>

#include "platform/audio/AudioEventQueue.h"

class SyncDispatcher {
 public:
  using Handler = std::function<void(const AudioEvent&)>;

  explicit SyncDispatcher(Handler handler);
  ~SyncDispatcher();  // delivers what is queued, then ends the thread
  SyncDispatcher(const SyncDispatcher&) = delete;
  SyncDispatcher& operator=(const SyncDispatcher&) = delete;

  // From the mixing thread: never blocks; false when the queue is full.
  bool post(const AudioEvent& event);
  // From any other thread: waits for room when the queue is full. From a sync callback the event
  // is kept aside and handled right after the current one, so the thread never waits for itself.
  void postWaiting(const AudioEvent& event);
  // Returns once everything posted before the call has been handled.
  void waitUntilDelivered();
  bool onDispatcherThread() const;
  // Events posted from now on are stamped later than this value.
  uint64_t now() const { return raised_.load(); }

 private:
  void run();

  Handler handler_;
  AudioEventQueue queue_;
  sem_t wake_;
  std::deque<AudioEvent> ownEvents_;  // posted by the dispatcher thread itself
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> raised_{0};
  std::atomic<uint64_t> barriersPosted_{0};
  std::atomic<uint64_t> barriersDone_{0};
  std::thread thread_;
};
