#include "platform/audio/FeederPool.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "platform/audio/AudioConfig.h"
#include "platform/audio/Channel.h"
#include "platform/audio/DeviceMixer.h"

FeederPool::FeederPool(int threadCount) : threadCount_(std::clamp(threadCount, 1, 16)) {
  for (int i = 0; i < threadCount_; ++i)
    threads_.emplace_back([this, i] {
      pthread_setname_np(pthread_self(), "audio-decode");
      run(i);
    });
}

FeederPool::~FeederPool() {
  {
    std::lock_guard<std::mutex> guard(wakeMutex_);
    stopping_ = true;
  }
  wakeCondition_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void FeederPool::add(std::shared_ptr<Channel> channel) {
  {
    std::unique_lock<std::shared_mutex> guard(listMutex_);
    channels_.push_back(std::move(channel));
  }
  wake();
}

void FeederPool::remove(Channel* channel) {
  std::shared_ptr<Channel> removed;
  {
    std::unique_lock<std::shared_mutex> guard(listMutex_);
    const auto position =
        std::find_if(channels_.begin(), channels_.end(),
                     [channel](const std::shared_ptr<Channel>& item) { return item.get() == channel; });
    if (position == channels_.end()) return;
    removed = std::move(*position);
    channels_.erase(position);
  }
}

void FeederPool::wake() {
  {
    std::lock_guard<std::mutex> guard(wakeMutex_);
    ++wakeSerial_;
  }
  wakeCondition_.notify_all();
}

void FeederPool::feedAllNow() {
  std::shared_lock<std::shared_mutex> guard(listMutex_);
  // Waits for channels another thread is decoding: the block after this must find them topped up.
  for (const std::shared_ptr<Channel>& channel : channels_)
    if (channel->state() == ChannelState::Playing) channel->feed(-1, true);
}

void FeederPool::run(int index) {
  uint64_t seenSerial = 0;
  while (true) {
    // A thread whose channels are all stopped, or all on a paused device, has nothing to top up
    // until a channel plays or a device resumes, and both wake the pool: it sleeps until then.
    bool due = false;
    {
      std::shared_lock<std::shared_mutex> guard(listMutex_);
      // Stopped channels wait: a stream opened only for its length is never decoded.
      for (size_t i = index; i < channels_.size(); i += threadCount_) {
        Channel& channel = *channels_[i];
        if (channel.state() != ChannelState::Playing) continue;
        channel.feed(-1);
        const DeviceMixer* device = channel.device();
        due = due || !device || !device->paused();
      }
    }
    passes_.fetch_add(1, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(wakeMutex_);
    const auto woken = [&] { return stopping_ || wakeSerial_ != seenSerial; };
    if (due) {
      const int periodMs = std::clamp(AudioConfig::instance().updatePeriodMs.load(), 5, 100);
      wakeCondition_.wait_for(lock, std::chrono::milliseconds(periodMs), woken);
    } else {
      wakeCondition_.wait(lock, woken);
    }
    if (stopping_) return;
    seenSerial = wakeSerial_;
  }
}
