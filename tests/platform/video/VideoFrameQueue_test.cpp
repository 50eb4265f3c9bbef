// The pictures between the decoder and the widget: the one due at the clock is shown, late ones
// are dropped, and nothing earlier ever comes after something later.

#include "platform/video/VideoFrameQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

VideoFrameQueue::Frame frameAt(double time) { return {time, QImage(1, 1, QImage::Format_RGB32)}; }

struct Take {
  double clock;
  double expected;  // time of the picture handed out, -1 for none
};

TEST(VideoFrameQueue, HandsOutTheLatestDuePictureAndNeverGoesBack) {
  VideoFrameQueue queue;
  for (int i = 0; i < 10; ++i) queue.push(frameAt(i * 0.04));
  const Take takes[] = {
      {0.0, 0.0},    // the first picture is due at once
      {0.01, -1},    // nothing new before the next one
      {0.13, 0.12},  // 0.04 and 0.08 came too late and are dropped
      {0.05, -1},    // a clock that went back gets nothing older
      {0.16, 0.16},  // exactly on time
      {1.0, 0.36},   // past the last one: the last one
      {2.0, -1},
  };
  for (const Take& take : takes) {
    const auto frame = queue.takeDue(take.clock, false, 0ms);
    EXPECT_DOUBLE_EQ(frame ? frame->time : -1, take.expected) << "at " << take.clock;
  }
  EXPECT_EQ(queue.size(), 0u);
}

TEST(VideoFrameQueue, AStepClockWaitsForTheDecoderToReachIt) {
  VideoFrameQueue queue;
  std::thread decoder([&] {
    for (int i = 0; i < 20; ++i) {
      while (queue.size() >= 3) queue.waitForRoom(10ms);
      queue.push(frameAt(i * 0.04));
    }
    queue.finish(0.8);
  });
  // The clock jumped far past what was decoded: the wait lets the decoder catch up.
  const auto frame = queue.takeDue(0.5, true, 5000ms);
  ASSERT_TRUE(frame.has_value());
  EXPECT_DOUBLE_EQ(frame->time, 0.48);
  const auto last = queue.takeDue(5.0, true, 5000ms);
  decoder.join();
  ASSERT_TRUE(last.has_value());
  EXPECT_DOUBLE_EQ(last->time, 0.76);
  EXPECT_TRUE(queue.finished());
  EXPECT_DOUBLE_EQ(queue.endTime(), 0.8);
}

}  // namespace
