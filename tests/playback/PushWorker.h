#pragma once
// Stands in for the streaming library's audio thread: delivers a streamed song's 16-bit blocks to
// the engine's SpotifyData from a thread of its own, repeating any block answered 0, as the
// streaming library does. It stops when the engine asks the streaming side to stop (through the
// host), when the song is delivered, or when the test says so; a test can hold it between blocks.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "playback/TAudioHandler.h"

class PushWorker {
 public:
  static constexpr int kBlockFrames = 2048;

  PushWorker(TAudioHandler& engine, std::vector<int16_t> samples, int channels, int rate)
      : engine_(engine), samples_(std::move(samples)), channels_(channels), rate_(rate) {
    thread_ = std::thread([this] { run(); });
  }
  ~PushWorker() { finish(); }

  void finish() {
    stop_.store(true);
    resume();
    if (thread_.joinable()) thread_.join();
  }
  // Waits until the worker is between blocks, and keeps it there until resume().
  void hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    held_ = true;
    changed_.wait(lock, [this] { return waiting_ || done_.load(); });
  }
  void resume() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  bool done() const { return done_.load(); }
  int64_t framesTaken() const { return taken_.load(); }
  // What the streaming side was told by the engine's host.
  void requestStop() { stop_.store(true); }

 private:
  void run() {
    const int64_t frames = static_cast<int64_t>(samples_.size()) / channels_;
    for (int64_t at = 0; at < frames && !stop_.load();) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        waiting_ = false;
      }
      if (stop_.load()) break;
      const int count = static_cast<int>(std::min<int64_t>(kBlockFrames, frames - at));
      const int took = engine_.SpotifyData(channels_, rate_, count, samples_.data() + at * channels_);
      if (took == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      at += took;
      taken_.store(at);
    }
    done_.store(true);
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
  }

  TAudioHandler& engine_;
  const std::vector<int16_t> samples_;
  const int channels_;
  const int rate_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<int64_t> taken_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool waiting_ = false;
  std::thread thread_;
};
