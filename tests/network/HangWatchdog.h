#pragma once
// Ends the test program with a failure when a step has not returned within its
// time: a deadlock fails the run instead of hanging it.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class HangWatchdog {
 public:
  HangWatchdog(const char* step, std::chrono::seconds limit) {
    thread_ = std::thread([this, step, limit] {
      std::unique_lock lock(mutex_);
      if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
      std::fprintf(stderr, "HangWatchdog: <%s> did not return in time\n", step);
      std::_Exit(1);
    });
  }
  ~HangWatchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  HangWatchdog(const HangWatchdog&) = delete;
  HangWatchdog& operator=(const HangWatchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};
