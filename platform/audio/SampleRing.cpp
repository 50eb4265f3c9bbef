/*
 * Passes frames from one writer to one reader through two counters that only grow between resets;
 * their difference is the fill level, and their remainder by the capacity is the position in the
 * buffer.
 */
#include "platform/audio/SampleRing.h"

#include <algorithm>
#include <cstring>

void SampleRing::allocate(int64_t frames, int channels) {
  capacity_ = std::max<int64_t>(frames, 1);
  channels_ = channels;
  samples_.assign(static_cast<size_t>(capacity_ * channels_), 0.0f);
  reset();
}

void SampleRing::reset() {
  written_.store(0, std::memory_order_relaxed);
  read_.store(0, std::memory_order_release);
}

int64_t SampleRing::available() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

int64_t SampleRing::space() const { return capacity_ - available(); }

int64_t SampleRing::write(const float* frames, int64_t count) {
  const int64_t writtenSoFar = written_.load(std::memory_order_relaxed);
  const int64_t free = capacity_ - (writtenSoFar - read_.load(std::memory_order_acquire));
  const int64_t n = std::min(count, free);
  if (n <= 0) return 0;
  const int64_t start = writtenSoFar % capacity_;
  // The copy splits where the buffer ends: with capacity 8, 14 frames written and 5 to add, start
  // is 6, so 2 frames go to the end and 3 to the front.
  const int64_t first = std::min(n, capacity_ - start);
  std::memcpy(&samples_[start * channels_], frames, sizeof(float) * first * channels_);
  if (n > first)
    std::memcpy(samples_.data(), frames + first * channels_, sizeof(float) * (n - first) * channels_);
  // Published after the copy, so a reader that sees the new count also sees the samples.
  written_.store(writtenSoFar + n, std::memory_order_release);
  return n;
}

int64_t SampleRing::read(float* frames, int64_t count) {
  const int64_t readSoFar = read_.load(std::memory_order_relaxed);
  const int64_t ready = written_.load(std::memory_order_acquire) - readSoFar;
  const int64_t n = std::min(count, ready);
  if (n <= 0) return 0;
  const int64_t start = readSoFar % capacity_;
  const int64_t first = std::min(n, capacity_ - start);
  std::memcpy(frames, &samples_[start * channels_], sizeof(float) * first * channels_);
  if (n > first)
    std::memcpy(frames + first * channels_, samples_.data(), sizeof(float) * (n - first) * channels_);
  // Only now may the writer reuse these frames; released earlier, they could be overwritten during
  // the copy.
  read_.store(readSoFar + n, std::memory_order_release);
  return n;
}
