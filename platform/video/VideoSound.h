#pragma once
// The sound of a video: a push channel of the audio layer that the decoder feeds. What it has
// played is the video's clock, so pictures follow the sound, the device and its pauses; a video
// without sound feeds it silence and so runs on the device's clock all the same.

#include <atomic>
#include <cstdint>

#include "platform/audio/AudioTypes.h"

class VideoSound {
 public:
  // A channel of `rate` Hz stereo on `device` (0: the calling thread's current device).
  VideoSound(int device, int rate);
  ~VideoSound();
  VideoSound(const VideoSound&) = delete;
  VideoSound& operator=(const VideoSound&) = delete;

  bool valid() const { return channel_ != 0; }
  int rate() const { return rate_; }

  // Decoding thread: interleaved stereo frames.
  void put(const int16_t* samples, int64_t frames);
  void putSilence(int64_t frames);
  int64_t pushedFrames() const { return pushedFrames_.load(); }
  double pushedSeconds() const { return double(pushedFrames()) / rate_; }

  // Seconds played since the channel started.
  double playedSeconds() const;
  bool play();
  bool pause();
  // 0 to 100 percent.
  void setVolume(int percent);
  bool moveToDevice(int device);
  int device() const;
  // The "No sound" device on a virtual clock: time moves only when someone steps it.
  bool steppedClock() const;

 private:
  const int rate_;
  AudioHandle channel_ = 0;
  std::atomic<int64_t> pushedFrames_{0};
};
