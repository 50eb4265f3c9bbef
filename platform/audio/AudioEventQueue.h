#pragma once
// A bounded multi-producer, single-consumer queue of AudioEvents. Producers (the mixing threads
// among them) never lock or allocate: a push is a compare-and-swap on a slot counter.

#include <atomic>
#include <cstddef>
#include <memory>

#include "platform/audio/AudioEvent.h"

class AudioEventQueue {
 public:
  // 4096 slots: at one slide-end and one end event per channel and block, hundreds of channels
  // would have to end within one dispatch turn to fill it.
  explicit AudioEventQueue(size_t capacityPowerOfTwo = 4096);

  // False when full (the event is dropped; only the mixing thread may lose one).
  bool push(const AudioEvent& event);
  // Single consumer: the oldest event, taken out or only looked at.
  bool pop(AudioEvent* event);
  bool peek(AudioEvent* event) const;

 private:
  struct Slot {
    std::atomic<size_t> sequence;
    AudioEvent event;
  };
  std::unique_ptr<Slot[]> slots_;
  size_t mask_;
  alignas(64) std::atomic<size_t> enqueue_{0};
  alignas(64) size_t dequeue_ = 0;
};
