#pragma once
// Pictures decoded ahead, in time order, between the decoding thread and the widget. The widget
// takes the picture due at the clock; the ones before it came too late and are dropped, so a
// picture is never shown after a later one.

#include <QImage>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

class VideoFrameQueue {
 public:
  struct Frame {
    double time = 0.0;
    QImage image;
  };

  // Decoding thread.
  void push(Frame frame);
  // No more pictures will come; the last one ends at `endTime`.
  void finish(double endTime);
  // Waits until a picture was taken, wake() was called, or `timeout` passed.
  void waitForRoom(std::chrono::milliseconds timeout);
  void wake();

  size_t size() const;
  bool finished() const;
  // The end of the last picture once finished, else -1.
  double endTime() const;

  // The latest picture due at `clock`, if a new one is. With `waitForDecoder` it waits (up to
  // `timeout`) while the decoder has not yet reached the clock: a stepped clock jumps ahead of it.
  std::optional<Frame> takeDue(double clock, bool waitForDecoder, std::chrono::milliseconds timeout);

  void clear();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Frame> frames_;
  bool finished_ = false;
  double endTime_ = -1.0;
  bool woken_ = false;
};
