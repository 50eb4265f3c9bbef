#include "platform/audio/SyncDispatcher.h"

#include <pthread.h>

#include <cstdint>

SyncDispatcher::SyncDispatcher(Handler handler, size_t ringCapacity)
    : handler_(std::move(handler)), ring_(ringCapacity) {
  sem_init(&wake_, 0, 0);
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "audio-syncs");
    run();
  });
}

SyncDispatcher::~SyncDispatcher() {
  stopping_.store(true);
  sem_post(&wake_);
  thread_.join();
  sem_destroy(&wake_);
}

bool SyncDispatcher::post(const AudioEvent& event, uint64_t* raisedAt) {
  AudioEvent stamped = event;
  stamped.raisedAt = stamp();
  if (raisedAt) *raisedAt = stamped.raisedAt;
  if (!ring_.push(stamped)) return false;
  sem_post(&wake_);
  return true;
}

void SyncDispatcher::noteMissed(uint64_t raisedAt) {
  uint64_t since = missedSince_.load(std::memory_order_relaxed);
  while ((since == 0 || raisedAt < since) &&
         !missedSince_.compare_exchange_weak(since, raisedAt, std::memory_order_release)) {
  }
  sem_post(&wake_);
}

void SyncDispatcher::postQueued(const AudioEvent& event) {
  AudioEvent stamped = event;
  stamped.raisedAt = stamp();
  if (onDispatcherThread()) {
    ownEvents_.push_back(stamped);
    return;
  }
  {
    std::lock_guard<std::mutex> guard(queuedMutex_);
    queued_.push_back(stamped);
  }
  sem_post(&wake_);
}

void SyncDispatcher::waitUntilDelivered() {
  if (onDispatcherThread()) return;
  AudioEvent barrier;
  barrier.kind = AudioEvent::Kind::Barrier;
  barrier.sequence = barriersPosted_.fetch_add(1) + 1;
  postQueued(barrier);
  uint64_t done = barriersDone_.load();
  while (done < barrier.sequence) {
    barriersDone_.wait(done);
    done = barriersDone_.load();
  }
}

bool SyncDispatcher::onDispatcherThread() const { return std::this_thread::get_id() == thread_.get_id(); }

void SyncDispatcher::run() {
  while (true) {
    sem_wait(&wake_);
    while (deliverNext()) {
    }
    if (stopping_.load()) return;
  }
}

// The oldest of: the ring's next event, the events the mixing thread kept, the next queued event.
// An event queued after the mixing thread raised one is stamped later and finds it in the ring
// already, so a barrier waits for everything raised before it.
bool SyncDispatcher::deliverNext() {
  // The queued head first: whatever was raised before it is visible after taking the mutex.
  AudioEvent queued;
  bool haveQueued = false;
  {
    std::lock_guard<std::mutex> guard(queuedMutex_);
    if (!queued_.empty()) {
      queued = queued_.front();
      haveQueued = true;
    }
  }
  AudioEvent fromRing;
  const bool haveRing = ring_.peek(&fromRing);
  const uint64_t missedSince = missedSince_.load(std::memory_order_acquire);
  uint64_t oldest = haveQueued ? queued.raisedAt : UINT64_MAX;
  if (haveRing && fromRing.raisedAt < oldest) oldest = fromRing.raisedAt;
  if (missedSince != 0 && missedSince < oldest) {
    // Misses noted meanwhile are collected by this recovery as well.
    const uint64_t since = missedSince_.exchange(0, std::memory_order_acq_rel);
    AudioEvent recover;
    recover.kind = AudioEvent::Kind::Recover;
    recover.raisedAt = since != 0 && since < missedSince ? since : missedSince;
    deliver(recover);
    return true;
  }
  if (haveRing && fromRing.raisedAt == oldest) {
    ring_.pop(&fromRing);
    deliver(fromRing);
    return true;
  }
  if (!haveQueued) return false;
  {
    std::lock_guard<std::mutex> guard(queuedMutex_);
    queued_.pop_front();
  }
  deliver(queued);
  return true;
}

void SyncDispatcher::deliver(const AudioEvent& event) {
  if (event.kind == AudioEvent::Kind::Barrier) {
    // Barriers of several threads may be queued out of number order; keep the highest.
    if (event.sequence > barriersDone_.load()) barriersDone_.store(event.sequence);
    barriersDone_.notify_all();
  } else {
    handler_(event);
  }
  while (!ownEvents_.empty()) {
    const AudioEvent own = ownEvents_.front();
    ownEvents_.pop_front();
    handler_(own);
  }
}
