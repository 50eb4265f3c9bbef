#pragma once
// The simulated service's audio thread: delivers a 16-bit stereo tone at
// 44100 Hz to the session's music-delivery callback, honours the frames the
// program takes, stops on pause and reports the end of the track after its
// duration. Pace 1 is real time; 0 delivers as fast as the program takes.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/streaming/StreamingHandles.h"

class SimMusicDelivery {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  // 2048 frames: about 46 ms of sound a call, as a streaming library hands it.
  static constexpr int kChunkFrames = 2048;

  SimMusicDelivery(StreamingService& service, StreamingSession* session,
                   const StreamingSessionCallbacks* callbacks);
  ~SimMusicDelivery();
  SimMusicDelivery(const SimMusicDelivery&) = delete;
  SimMusicDelivery& operator=(const SimMusicDelivery&) = delete;

  void Load(int durationMs);
  void Unload();
  void Play(bool play);
  void Seek(int offsetMs);
  void SetPace(double pace);

  bool Playing() const { return playing_; }
  std::int64_t FramesTaken() const { return framesTaken_; }
  int EndsOfTrack() const { return endsOfTrack_; }

 private:
  void Run();
  void WaitForDeliveryEnd(std::unique_lock<std::mutex>& lock);

  StreamingService& service_;
  StreamingSession* session_;
  const StreamingSessionCallbacks* callbacks_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool loaded_ = false;
  bool delivering_ = false;
  std::atomic<bool> playing_{false};
  std::int64_t position_ = 0;
  std::int64_t totalFrames_ = 0;
  std::atomic<double> pace_{1.0};
  std::atomic<std::int64_t> framesTaken_{0};
  std::atomic<int> endsOfTrack_{0};
  // Last: it starts once every member above is set.
  std::thread thread_;
};
