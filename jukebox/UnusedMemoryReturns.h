#pragma once
// A player that runs for weeks frees as much as it takes, but the C library's
// allocator keeps what was freed: the short-lived lists of a remote client's
// visit or a settings page leave holes between the blocks that stay, and each
// hole's pages stay resident. Every few minutes the holes' whole pages go back
// to the system, so resident memory follows the memory in use instead of
// creeping up with every busy hour.

#include <QTimer>
#include <chrono>

class UnusedMemoryReturns {
 public:
  static constexpr std::chrono::milliseconds kEvery = std::chrono::minutes(5);

  explicit UnusedMemoryReturns(std::chrono::milliseconds every = kEvery);
  UnusedMemoryReturns(const UnusedMemoryReturns&) = delete;
  UnusedMemoryReturns& operator=(const UnusedMemoryReturns&) = delete;

  // Hands the free pages back now; logs how much went when it was a megabyte or more.
  void ReturnNow();

  bool Running() const { return timer_.isActive(); }
  std::chrono::milliseconds Every() const { return timer_.intervalAsDuration(); }
  int Returns() const { return returns_; }

 private:
  QTimer timer_;
  int returns_ = 0;
};
