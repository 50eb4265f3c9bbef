#pragma once
// Waits for a condition another thread brings about, polling every millisecond within a generous
// deadline for a busy machine: true when it came, false when the deadline passed first.

#include <chrono>
#include <thread>

template <typename Condition>
bool PollUntil(const Condition& done,
               std::chrono::steady_clock::duration deadline = std::chrono::seconds(20)) {
  const std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
