#pragma once
// The decoder threads: every update period (or when woken) they top up the decode-ahead buffer of
// each playing channel, so the mixer never waits for FFmpeg. Channels are spread over the threads
// by their place in the list. A thread with no channel playing on a running device sleeps until
// woken: a channel's start, a device's resume and a channel's move to another device wake it.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

class Channel;

class FeederPool {
 public:
  // The update period is read from AudioConfig at every turn.
  explicit FeederPool(int threadCount);
  ~FeederPool();
  FeederPool(const FeederPool&) = delete;
  FeederPool& operator=(const FeederPool&) = delete;

  void add(std::shared_ptr<Channel> channel);
  // Returns once no decoder thread uses the channel any more.
  void remove(Channel* channel);
  void wake();
  // Tops up every channel in the calling thread (the virtual clock's step before each block).
  void feedAllNow();
  // How many passes the decoder threads have made: an idle pool makes none.
  uint64_t passes() const { return passes_.load(std::memory_order_relaxed); }

 private:
  void run(int index);

  const int threadCount_;
  // Decoder passes hold it shared; add and remove hold it exclusively, so a removed channel is
  // released on the remover's thread, never in the middle of a pass.
  std::shared_mutex listMutex_;
  std::vector<std::shared_ptr<Channel>> channels_;

  std::mutex wakeMutex_;
  std::condition_variable wakeCondition_;
  uint64_t wakeSerial_ = 0;
  bool stopping_ = false;
  std::atomic<uint64_t> passes_{0};
  std::vector<std::thread> threads_;
};
