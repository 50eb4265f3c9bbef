#pragma once
// The mixer of one open output device: sums its playing channels into the backend's buffer,
// applies the device's master gain and clamps to full scale.
//
// The list of channels is an immutable snapshot swapped in by attach() and detach(); the mixing
// thread reads it without a lock. A replaced snapshot is deleted only after the mixing thread has
// left any block it was in, so detach() returns when the mixer can no longer see the channel.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/OutputBackend.h"

class Channel;

class DeviceMixer {
 public:
  explicit DeviceMixer(std::unique_ptr<OutputBackend> backend);
  ~DeviceMixer();  // closes the backend
  DeviceMixer(const DeviceMixer&) = delete;
  DeviceMixer& operator=(const DeviceMixer&) = delete;

  bool open();
  OutputBackend* backend() { return backend_.get(); }

  void attach(Channel* channel);
  void detach(Channel* channel);
  std::vector<Channel*> channels() const;
  // A channel of this device began to play: an output resting in silence pulls again.
  void wake() { backend_->wake(); }

  void setPaused(bool paused);
  bool paused() const { return paused_.load(); }
  void setMasterGain(float gain) { masterGain_.store(gain); }
  float masterGain() const { return masterGain_.load(); }

 private:
  struct Snapshot {
    std::vector<Channel*> channels;
  };

  static bool renderCallback(void* self, float* frames, int frameCount);
  // True while a channel plays on the running device.
  bool render(float* frames, int frameCount);
  void replace(std::unique_ptr<Snapshot> next);

  std::unique_ptr<OutputBackend> backend_;
  mutable std::mutex editMutex_;  // attach/detach only; never taken by the mixing thread
  std::unique_ptr<Snapshot> current_;
  std::atomic<Snapshot*> live_{nullptr};
  std::atomic<uint64_t> renderEpoch_{0};  // odd while a block is being mixed
  std::atomic<bool> paused_{false};
  std::atomic<float> masterGain_{1.0f};
};
