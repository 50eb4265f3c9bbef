/*
 * Plays a track as state shared between one thread and the callers that steer it. Load, Play, Seek
 * and Unload change flags and a frame position under one mutex. The thread sleeps until playback
 * is on, makes a chunk, hands it to the callback without holding the lock and then books the
 * frames taken. One condition variable serves both the thread waiting for work and callers waiting
 * for a delivery to end, so it notifies all waiters.
 */
#include "tests/support/streaming/SimMusicDelivery.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

SimMusicDelivery::SimMusicDelivery(StreamingService& service, StreamingSession* session,
                                   const StreamingSessionCallbacks* callbacks)
    : service_(service), session_(session), callbacks_(callbacks) {
  thread_ = std::thread([this] { Run(); });
}

SimMusicDelivery::~SimMusicDelivery() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SimMusicDelivery::Load(int durationMs) {
  std::lock_guard lock(mutex_);
  loaded_ = true;
  playing_ = false;
  position_ = 0;
  // Widened before multiplying: 60000 ms times 44100 is 2,646,000,000, too big for a 32-bit int,
  // though the result is only 2,646,000 frames.
  totalFrames_ = static_cast<std::int64_t>(durationMs) * kSampleRate / 1000;
}

void SimMusicDelivery::Unload() {
  std::unique_lock lock(mutex_);
  loaded_ = false;
  playing_ = false;
  WaitForDeliveryEnd(lock);
}

void SimMusicDelivery::Play(bool play) {
  std::unique_lock lock(mutex_);
  // Without a loaded track a play request leaves playback off.
  playing_ = play && loaded_;
  wake_.notify_all();
  if (!play) WaitForDeliveryEnd(lock);
}

void SimMusicDelivery::WaitForDeliveryEnd(std::unique_lock<std::mutex>& lock) {
  // Once a stop returns no frame arrives any more. The program may stop from
  // inside a delivery (its end-of-track handler pauses), which must not wait
  // for itself.
  if (std::this_thread::get_id() == thread_.get_id()) return;
  wake_.wait(lock, [this] { return !delivering_; });
}

void SimMusicDelivery::Seek(int offsetMs) {
  std::lock_guard lock(mutex_);
  position_ = std::min<std::int64_t>(static_cast<std::int64_t>(offsetMs) * kSampleRate / 1000, totalFrames_);
}

void SimMusicDelivery::SetPace(double pace) { pace_ = pace; }

void SimMusicDelivery::Run() {
  const StreamingAudioFormat format{0, kSampleRate, kChannels};
  std::vector<std::int16_t> chunk(static_cast<std::size_t>(kChunkFrames * kChannels));
  for (;;) {
    std::int64_t position = 0;
    int frames = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || playing_; });
      if (stopping_) return;
      if (position_ >= totalFrames_) {
        // Cleared before the callback, so a handler that loads and plays the next track does not
        // have its new state overwritten afterwards.
        playing_ = false;
        delivering_ = true;
        // The handler may call Load or Play, which take this mutex, so it must run unlocked.
        lock.unlock();
        ++endsOfTrack_;
        if (callbacks_->endOfTrack) callbacks_->endOfTrack(&service_, session_);
        lock.lock();
        delivering_ = false;
        wake_.notify_all();
        continue;
      }
      delivering_ = true;
      position = position_;
      frames = static_cast<int>(std::min<std::int64_t>(kChunkFrames, totalFrames_ - position_));
    }
    // A 440 Hz tone at a quarter of full scale, continuous across chunks.
    for (int frame = 0; frame < frames; ++frame) {
      const double t = static_cast<double>(position + frame) / kSampleRate;
      const auto sample = static_cast<std::int16_t>(8192.0 * std::sin(2.0 * M_PI * 440.0 * t));
      chunk[static_cast<std::size_t>(frame * 2)] = sample;
      chunk[static_cast<std::size_t>(frame * 2 + 1)] = sample;
    }
    int taken = callbacks_->musicDelivery
                    ? callbacks_->musicDelivery(&service_, session_, &format, chunk.data(), frames)
                    : frames;
    // Keeps a callback's odd answer from moving the position backwards or past the chunk.
    taken = std::clamp(taken, 0, frames);
    {
      std::lock_guard lock(mutex_);
      // A seek or a new track meanwhile wins over the frames just taken.
      if (position_ == position) position_ += taken;
      delivering_ = false;
    }
    wake_.notify_all();
    framesTaken_ += taken;
    const double pace = pace_;
    if (taken == 0) {
      // The program's buffer is full: offer the same frames again shortly.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else if (pace > 0) {
      std::unique_lock lock(mutex_);
      // At pace 1 a full chunk of 2048 frames waits about 46 ms, at pace 2 about 23 ms. Only
      // destruction cuts this wait short.
      wake_.wait_for(lock,
                     std::chrono::microseconds(static_cast<std::int64_t>(taken * 1e6 / kSampleRate / pace)),
                     [this] { return stopping_; });
    }
  }
}
