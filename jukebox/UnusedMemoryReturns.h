#pragma once
// A player that runs for weeks frees as much as it takes, but the C library's
// allocator keeps what was freed: the short-lived lists of a remote client's
// visit or a settings page leave holes between the blocks that stay, and each
// hole's pages stay resident. Every few minutes the holes' whole pages go back
// to the system, so resident memory follows the memory in use more closely.
// The allocator walks its whole heap for that (some milliseconds, more on a
// busy machine), so it is done on a thread of its own, not the window's.

#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

class UnusedMemoryReturns {
 public:
  static constexpr std::chrono::milliseconds kEvery = std::chrono::minutes(5);

  explicit UnusedMemoryReturns(std::chrono::milliseconds every = kEvery);
  // Waits for a return under way: it ends by itself within a fraction of a second.
  ~UnusedMemoryReturns();
  UnusedMemoryReturns(const UnusedMemoryReturns&) = delete;
  UnusedMemoryReturns& operator=(const UnusedMemoryReturns&) = delete;

  // Hands the free pages back on the calling thread; logs how much went when it was a megabyte
  // or more.
  void ReturnNow();

  bool Running() const { return timer_.isActive(); }
  std::chrono::milliseconds Every() const { return timer_.intervalAsDuration(); }
  // The returns made so far, and on which thread the last one ran.
  int Returns() const { return returns_.load(); }
  std::thread::id LastThread() const;

 private:
  // The timer's turn: a return on the worker thread, unless the last one is still under way.
  void StartReturn();

  QTimer timer_;
  std::thread worker_;
  std::atomic<bool> working_{false};
  std::atomic<int> returns_{0};
  std::atomic<std::thread::id> lastThread_{};
};
