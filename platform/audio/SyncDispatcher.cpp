#include "platform/audio/SyncDispatcher.h"

#include <pthread.h>

SyncDispatcher::SyncDispatcher(Handler handler) : handler_(std::move(handler)) {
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

bool SyncDispatcher::post(const AudioEvent& event) {
  AudioEvent stamped = event;
  stamped.raisedAt = raised_.fetch_add(1) + 1;
  if (!queue_.push(stamped)) return false;
  sem_post(&wake_);
  return true;
}

void SyncDispatcher::postWaiting(const AudioEvent& event) {
  AudioEvent stamped = event;
  stamped.raisedAt = raised_.fetch_add(1) + 1;
  if (onDispatcherThread()) {
    ownEvents_.push_back(stamped);
    return;
  }
  while (!queue_.push(stamped)) std::this_thread::yield();
  sem_post(&wake_);
}

void SyncDispatcher::waitUntilDelivered() {
  if (onDispatcherThread()) return;
  AudioEvent barrier;
  barrier.kind = AudioEvent::Kind::Barrier;
  barrier.sequence = barriersPosted_.fetch_add(1) + 1;
  postWaiting(barrier);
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
    AudioEvent event;
    while (queue_.pop(&event)) {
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
    if (stopping_.load()) return;
  }
}
