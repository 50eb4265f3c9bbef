#pragma once
// One open video playing: the decoder on a thread of its own, a few pictures ahead, and the sound
// channel whose played time is the clock. The widget asks for the picture due at the clock.

#include <QImage>
#include <QSize>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoFrameQueue.h"
#include "platform/video/VideoSound.h"

class VideoPlayback {
 public:
  VideoPlayback() = default;
  // Stops decoding and joins the thread.
  ~VideoPlayback();
  VideoPlayback(const VideoPlayback&) = delete;
  VideoPlayback& operator=(const VideoPlayback&) = delete;

  // Opens the file and its sound channel on `device` (0: the calling thread's current one).
  bool open(const QString& path, int device, int volume, QString* error);
  // Decodes ahead, starts the thread and the sound (held still unless `playing`).
  void start(bool playing);

  void pause();
  void resume();
  // Restarts decoding at `seconds`; the clock jumps there.
  void seek(double seconds, bool playing);
  void setVolume(int percent);
  bool moveToDevice(int device);
  void setPictureSize(QSize size);

  // Seconds into the file.
  double clock() const;
  double duration() const;
  QSize displaySize() const { return decoder_.displaySize(); }
  // Every picture and all the sound are behind the clock.
  bool ended() const;
  // The picture due now, when it is a new one.
  std::optional<QImage> takeDue();

 private:
  void run();
  bool step();
  void feedSound();
  double soundGoal(double clock) const;
  void prefill();
  void startThread();
  void stopThread();
  QSize pictureSize() const;

  VideoDecoder decoder_;
  VideoFrameQueue frames_;
  std::unique_ptr<VideoSound> sound_;
  int volume_ = 100;
  double base_ = 0.0;                  // where the sound channel's time 0 lies in the file
  std::atomic<double> soundEnd_{0.0};  // end of the file's own sound pushed so far
  std::atomic<bool> stopping_{false};
  std::unique_ptr<QThread> thread_;
  mutable std::mutex sizeMutex_;
  QSize pictureSize_{1, 1};
};
