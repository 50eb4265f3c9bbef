/*
 * Passes events through a ring in which a slot's sequence number says whose turn it is: equal to
 * the position means free for that push, position + 1 means filled. With 4 slots, slot 1 goes from
 * 1 to 2 when pushed and to 5 when popped, ready for position 5.
 */
#include "platform/audio/AudioEventQueue.h"

AudioEventQueue::AudioEventQueue(size_t capacityPowerOfTwo)
    : slots_(new Slot[capacityPowerOfTwo]), mask_(capacityPowerOfTwo - 1) {
  for (size_t i = 0; i < capacityPowerOfTwo; ++i) slots_[i].sequence.store(i, std::memory_order_relaxed);
}

bool AudioEventQueue::push(const AudioEvent& event) {
  size_t position = enqueue_.load(std::memory_order_relaxed);
  while (true) {
    Slot& slot = slots_[position & mask_];
    const size_t sequence = slot.sequence.load(std::memory_order_acquire);
    const auto difference = static_cast<ptrdiff_t>(sequence) - static_cast<ptrdiff_t>(position);
    if (difference == 0) {
      // Winning the exchange claims the slot; the event becomes visible only with the release
      // store below. A loser gets the new position and retries.
      if (enqueue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        slot.event = event;
        slot.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (difference < 0) {
      // The slot still holds an event from one lap earlier: the ring is full.
      return false;
    } else {
      position = enqueue_.load(std::memory_order_relaxed);
    }
  }
}

bool AudioEventQueue::pop(AudioEvent* event) {
  Slot& slot = slots_[dequeue_ & mask_];
  if (slot.sequence.load(std::memory_order_acquire) != dequeue_ + 1) return false;
  *event = slot.event;
  slot.sequence.store(dequeue_ + mask_ + 1, std::memory_order_release);
  ++dequeue_;
  return true;
}

bool AudioEventQueue::peek(AudioEvent* event) const {
  const Slot& slot = slots_[dequeue_ & mask_];
  if (slot.sequence.load(std::memory_order_acquire) != dequeue_ + 1) return false;
  *event = slot.event;
  return true;
}
