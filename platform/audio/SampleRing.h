#pragma once
// A single-producer, single-consumer ring of interleaved float frames. The decoder thread (or the
// thread that puts pushed sound) writes, the mixer reads; neither locks nor allocates.

#include <atomic>
#include <cstdint>
#include <vector>

class SampleRing {
 public:
  SampleRing() = default;
  SampleRing(const SampleRing&) = delete;
  SampleRing& operator=(const SampleRing&) = delete;

  // Allocates room for `frames` frames; only before use or while both sides are held off.
  void allocate(int64_t frames, int channels);
  // Empties the ring; only while both sides are held off (seek, restart).
  void reset();

  int64_t capacity() const { return capacity_; }
  int64_t available() const;  // frames ready for the reader
  int64_t space() const;      // frames the writer may still write

  // Copies up to `frames` frames in; returns how many fitted.
  int64_t write(const float* frames, int64_t count);
  // Copies up to `frames` frames out; returns how many were there.
  int64_t read(float* frames, int64_t count);

 private:
  std::vector<float> samples_;
  int64_t capacity_ = 0;
  int channels_ = 0;
  std::atomic<int64_t> written_{0};  // frames ever written
  std::atomic<int64_t> read_{0};     // frames ever read
};
