#pragma once
// Limits on a network stream while it is opened and analysed, where a server may send anything
// for ever: zeros, noise, header lines without end, a byte now and then. The connection and the
// answer's headers must be in within the connection time-out; from then on the open and the
// analysis get a byte budget and the time a local file gets. FFmpeg asks its interrupt callback
// between network reads and waits, so the callback asks exceeded(). Once the stream plays the
// limits are lifted: a live stream reads on without end.

#include <atomic>
#include <chrono>
#include <cstdint>

struct AVIOContext;

class NetworkOpenLimits {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the clock: the headers within connectTime, the body's reading within bodyTime after.
  void start(Clock::duration connectTime, Clock::duration bodyTime);
  // Reading stops once more than `bytes` of body go by after `readSoFar` (the input's count now).
  void setReadBudget(int64_t bytes, int64_t readSoFar);
  // Nothing is limited any more.
  void lift() { active_.store(false); }

  // From the interrupt callback: whether reading is to stop. body: the stream's input, which
  // exists once the answer's headers are in; null before.
  bool exceeded(const AVIOContext* body);
  // Why reading stopped, for the log.
  bool budgetSpent() const { return budgetSpent_.load(); }
  bool deadlineMissed() const { return deadlineMissed_.load(); }

 private:
  std::atomic<bool> active_{false};
  Clock::time_point deadline_{};
  Clock::duration bodyTime_{};
  bool bodyStarted_ = false;
  int64_t budget_ = -1;
  int64_t budgetFrom_ = 0;
  std::atomic<bool> budgetSpent_{false};
  std::atomic<bool> deadlineMissed_{false};
};
