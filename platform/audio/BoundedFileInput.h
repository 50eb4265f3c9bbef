#pragma once
// A local file as FFmpeg's input, with limits: only a regular file opens (a FIFO or a device
// would block or never end), nothing past the size it had when opened is read, and reads stop
// once too many bytes go by without the decoder finding anything, or a deadline passes. Files
// come from anywhere, so no file may hold a thread or grow memory with its size.

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/audio/AudioError.h"

struct AVIOContext;

class BoundedFileInput {
 public:
  using Clock = std::chrono::steady_clock;

  BoundedFileInput() = default;
  ~BoundedFileInput();
  BoundedFileInput(const BoundedFileInput&) = delete;
  BoundedFileInput& operator=(const BoundedFileInput&) = delete;

  // FileOpen when the path is missing, unreadable or, after following links, not a regular file;
  // Memory when FFmpeg's context cannot be made.
  AudioError open(const QString& path);
  AVIOContext* context() const { return io_; }
  int64_t size() const { return size_; }
  // Bytes of an ID3v2 tag at the start of the file (a cover may make it large), 0 when none.
  int64_t leadingTagBytes() const;

  // Reads end (as the end of the file) once more than `bytes` were read since the last
  // markProgress(); -1 lifts the limit.
  void setReadBudget(int64_t bytes);
  // The decoder found something: the budget counts afresh from here.
  void markProgress() { progressAt_ = bytesRead_; }
  // Reads end once this time has passed; Clock::time_point::max() lifts it.
  void setDeadline(Clock::time_point deadline) { deadline_.store(deadline.time_since_epoch().count()); }
  bool pastDeadline() const;
  // Why reads were cut short, for the log.
  bool budgetSpent() const { return budgetSpent_; }
  bool deadlineMissed() const { return deadlineMissed_.load(); }

 private:
  static int readPacket(void* self, uint8_t* buffer, int size);
  static int64_t seekTo(void* self, int64_t offset, int whence);

  int fd_ = -1;
  int64_t size_ = 0;
  int64_t position_ = 0;
  int64_t bytesRead_ = 0;
  int64_t progressAt_ = 0;
  int64_t budget_ = -1;
  bool budgetSpent_ = false;
  std::atomic<Clock::rep> deadline_{Clock::time_point::max().time_since_epoch().count()};
  std::atomic<bool> deadlineMissed_{false};
  AVIOContext* io_ = nullptr;
};
