/*
 * Mixes the attached channels of one output device each time the backend asks for a block. Control
 * calls build a changed copy of the channel list under the edit mutex and publish it through an
 * atomic pointer, while the render path only loads that pointer and marks its start and end in an
 * epoch counter. The value render() returns tells the backend whether a channel is still playing,
 * and attaching or resuming wakes the backend again.
 */
#include "platform/audio/DeviceMixer.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/audio/AudioConfig.h"
#include "platform/audio/Channel.h"
#include "platform/audio/RealTimeScope.h"

DeviceMixer::DeviceMixer(std::unique_ptr<OutputBackend> backend)
    : backend_(std::move(backend)), current_(std::make_unique<Snapshot>()) {
  // Set before open() hands out the callback, so a block finds a valid, if empty, list.
  live_.store(current_.get());
}

DeviceMixer::~DeviceMixer() { backend_->close(); }

bool DeviceMixer::open() { return backend_->open(&DeviceMixer::renderCallback, this); }

void DeviceMixer::attach(Channel* channel) {
  std::lock_guard<std::mutex> guard(editMutex_);
  auto next = std::make_unique<Snapshot>(*current_);
  next->channels.push_back(channel);
  replace(std::move(next));
  // A channel moved here may be playing already.
  backend_->wake();
}

// Must not be called from within a block on the mixing thread: replace() would wait for that same
// block to end.
void DeviceMixer::detach(Channel* channel) {
  std::lock_guard<std::mutex> guard(editMutex_);
  auto next = std::make_unique<Snapshot>(*current_);
  next->channels.erase(std::remove(next->channels.begin(), next->channels.end(), channel),
                       next->channels.end());
  replace(std::move(next));
}

std::vector<Channel*> DeviceMixer::channels() const {
  std::lock_guard<std::mutex> guard(editMutex_);
  return current_->channels;
}

void DeviceMixer::replace(std::unique_ptr<Snapshot> next) {
  live_.store(next.get());
  // A block that started before the swap may still read the old snapshot: wait for it to end.
  // A block that starts after the swap reads the new one.
  const uint64_t epoch = renderEpoch_.load();
  // An odd epoch means a block is running: at 7 this waits until the value changes, at 8 it does
  // not wait. Testing for a change rather than for an even value also ends the wait when the next
  // block has already made it 9.
  if (epoch & 1)
    while (renderEpoch_.load() == epoch) std::this_thread::yield();
  current_ = std::move(next);
}

void DeviceMixer::setPaused(bool paused) {
  paused_.store(paused);
  if (!paused) backend_->wake();
}

bool DeviceMixer::renderCallback(void* self, float* frames, int frameCount) {
  return static_cast<DeviceMixer*>(self)->render(frames, frameCount);
}

bool DeviceMixer::render(float* frames, int frameCount) {
  const RealTimeScope realTime;
  renderEpoch_.fetch_add(1);
  // Channels add to the buffer, so it must start at zero; when paused, this silence is the whole
  // output.
  std::memset(frames, 0, sizeof(float) * frameCount * OutputBackend::kOutputChannels);
  bool playing = false;
  if (!paused_.load(std::memory_order_relaxed)) {
    const Snapshot* snapshot = live_.load();
    const float globalGain = AudioConfig::instance().globalGain();
    for (int offset = 0; offset < frameCount; offset += Channel::kMaxMixFrames) {
      const int count = std::min(Channel::kMaxMixFrames, frameCount - offset);
      float* block = frames + offset * OutputBackend::kOutputChannels;
      for (Channel* channel : snapshot->channels) channel->mixInto(block, count, globalGain);
    }
    const float master = masterGain_.load(std::memory_order_relaxed);
    // Clamping comes after the sum and the gain, so 0.8 + 0.7 at a master gain of 0.5 gives 0.75
    // unclipped.
    for (int i = 0; i < frameCount * OutputBackend::kOutputChannels; ++i)
      frames[i] = std::clamp(frames[i] * master, -1.0f, 1.0f);
    // Read after mixing: a channel that ended in this block has nothing more to give.
    for (const Channel* channel : snapshot->channels)
      playing = playing || channel->state() == ChannelState::Playing;
  }
  renderEpoch_.fetch_add(1);
  return playing;
}
