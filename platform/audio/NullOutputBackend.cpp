/*
 * Renders blocks through the given callback and drops them unless a capture is on. On the virtual
 * clock, advance() turns milliseconds into frames and renders them in the caller's thread;
 * otherwise open() starts a thread that renders the difference between the time elapsed and the
 * frames done. threadMutex_ guards the flags that wake and stop that thread, captureMutex_ the
 * recorded samples; the callback runs under neither.
 */
#include "platform/audio/NullOutputBackend.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
// 10 ms at 44.1 kHz: the largest virtual block, and the steady-clock thread's block while it
// captures.
constexpr int kBlockFrames = 441;
// 40 ms: the steady-clock thread's block when nothing listens to the output. A quarter of the
// wake-ups, and still a new block for every frame of the 60 ms spectrum.
constexpr int kQuietBlockFrames = 4 * kBlockFrames;
constexpr auto kBlockTime = std::chrono::milliseconds(10);
constexpr auto kQuietBlockTime = std::chrono::milliseconds(40);
}  // namespace

NullOutputBackend::NullOutputBackend(bool virtualClock) : virtualClock_(virtualClock) {
  block_.resize((virtualClock ? kBlockFrames : kQuietBlockFrames) * kOutputChannels);
}

NullOutputBackend::~NullOutputBackend() { close(); }

bool NullOutputBackend::open(RenderFunction render, void* context) {
  render_ = render;
  context_ = context;
  if (!virtualClock_) {
    stopping_ = false;
    thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "audio-nosound");
      runRealTime();
    });
  }
  return true;
}

void NullOutputBackend::close() {
  if (thread_.joinable()) {
    {
      // Set under the mutex, so the thread cannot test the flag, miss the notification and then
      // sleep on.
      std::lock_guard<std::mutex> guard(threadMutex_);
      stopping_ = true;
    }
    threadWake_.notify_all();
    thread_.join();
  }
  render_ = nullptr;
}

void NullOutputBackend::wake() {
  {
    std::lock_guard<std::mutex> guard(threadMutex_);
    woken_ = true;
  }
  threadWake_.notify_all();
}

void NullOutputBackend::advance(double ms) {
  const double frames = ms * kOutputRate / 1000.0 + fractionalFrames_;
  // At 1 ms a call, 44.1 frames give 44 and carry 0.1; the tenth call reaches 45. The small
  // addition keeps a sum that rounding left just under a whole number from losing a frame.
  const auto whole = static_cast<int64_t>(std::floor(frames + 1e-9));
  fractionalFrames_ = frames - static_cast<double>(whole);
  advanceFrames(whole);
}

void NullOutputBackend::advanceFrames(int64_t frames) {
  if (!virtualClock_ || !render_) return;
  while (frames > 0) {
    const int count = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
    if (beforeVirtualBlock_) beforeVirtualBlock_->BeforeVirtualBlock();
    renderBlock(count);
    frames -= count;
  }
}

void NullOutputBackend::setCapture(bool enabled) {
  {
    std::lock_guard<std::mutex> guard(captureMutex_);
    capturing_ = enabled;
    if (!enabled) capture_.clear();
  }
  // A resting thread has to start again, since a capture records silence too.
  if (enabled) wake();
}

std::vector<float> NullOutputBackend::takeCapture() {
  std::lock_guard<std::mutex> guard(captureMutex_);
  std::vector<float> result;
  result.swap(capture_);
  return result;
}

bool NullOutputBackend::isCapturing() {
  std::lock_guard<std::mutex> guard(captureMutex_);
  return capturing_;
}

bool NullOutputBackend::renderBlock(int frames) {
  const bool playing = render_(context_, block_.data(), frames);
  rendered_.fetch_add(frames);
  std::lock_guard<std::mutex> guard(captureMutex_);
  if (capturing_) capture_.insert(capture_.end(), block_.begin(), block_.begin() + frames * kOutputChannels);
  // A capture records the silence too.
  return playing || capturing_;
}

void NullOutputBackend::runRealTime() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point started = Clock::now();
  int64_t framesDone = 0;
  bool playing = true;
  std::unique_lock<std::mutex> lock(threadMutex_);
  while (!stopping_) {
    // Cleared before rendering, so a wake() that arrives during a block stays set and ends the
    // wait below at once.
    woken_ = false;
    const auto due =
        static_cast<int64_t>(std::chrono::duration<double>(Clock::now() - started).count() * kOutputRate);
    lock.unlock();
    const bool capturing = isCapturing();
    const int blockFrames = capturing ? kBlockFrames : kQuietBlockFrames;
    // Catches up after a late wake-up: 4410 frames due in quiet blocks render as 1764, 1764 and
    // 882.
    while (framesDone < due) {
      const int count = static_cast<int>(std::min<int64_t>(due - framesDone, blockFrames));
      playing = renderBlock(count);
      framesDone += count;
    }
    lock.lock();
    if (playing) {
      threadWake_.wait_for(lock, capturing ? kBlockTime : kQuietBlockTime, [this] { return stopping_; });
      continue;
    }
    // Nothing plays: no silence is made until a channel starts, and the clock starts over then.
    threadWake_.wait(lock, [this] { return stopping_ || woken_; });
    // Without a new start time, the whole rest would count as frames due and be rendered in one
    // burst.
    started = Clock::now();
    framesDone = 0;
    playing = true;
  }
}
