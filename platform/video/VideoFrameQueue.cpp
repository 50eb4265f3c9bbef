/*
 * Hands timed pictures from a decoding thread to a consumer under one mutex, with one condition
 * variable serving both directions. Pushing, finishing and clearing wake a consumer held in
 * takeDue; taking a picture sets woken_, which releases the decoder from waitForRoom. No size
 * limit is kept here, so the decoder checks size() before it pushes.
 */
#include "platform/video/VideoFrameQueue.h"

namespace {
// Timestamps are rounded from the file's time base; a picture a hair after the clock is due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void VideoFrameQueue::push(Frame frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.push_back(std::move(frame));
  changed_.notify_all();
}

void VideoFrameQueue::finish(double endTime) {
  std::lock_guard<std::mutex> lock(mutex_);
  finished_ = true;
  endTime_ = endTime;
  changed_.notify_all();
}

void VideoFrameQueue::waitForRoom(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Tests the flag, not the queue, so a wake that came before the wait still counts and a push
  // does not end it.
  changed_.wait_for(lock, timeout, [this] { return woken_; });
  woken_ = false;
}

void VideoFrameQueue::wake() {
  std::lock_guard<std::mutex> lock(mutex_);
  woken_ = true;
  changed_.notify_all();
}

size_t VideoFrameQueue::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_.size();
}

bool VideoFrameQueue::finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

double VideoFrameQueue::endTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_ ? endTime_ : -1.0;
}

std::optional<VideoFrameQueue::Frame> VideoFrameQueue::takeDue(double clock, bool waitForDecoder,
                                                               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock<std::mutex> lock(mutex_);
  std::optional<Frame> due;
  while (true) {
    bool took = false;
    // With pictures at 0.00, 0.04 and 0.08 and the clock at 0.05, 0.04 is returned and 0.08 stays.
    while (!frames_.empty() && frames_.front().time <= clock + kTimeEpsilon) {
      due = std::move(frames_.front());
      frames_.pop_front();
      took = true;
    }
    if (took) {
      woken_ = true;
      changed_.notify_all();
    }
    // A picture left here lies after the clock, so the decoder has already passed it.
    if (!waitForDecoder || !frames_.empty() || finished_) break;
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
  }
  return due;
}

void VideoFrameQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.clear();
  finished_ = false;
  endTime_ = -1.0;
  woken_ = true;
  changed_.notify_all();
}
