#pragma once
// What leaves the mixing thread: a sync to deliver, a channel that ended, or library work that must
// run after those (the destruction of a freed channel, a barrier for waitForSyncs). Recover tells
// the library that the mixing thread found the queue full and kept events with their channels.

#include <cstdint>

class Channel;

struct AudioEvent {
  enum class Kind : uint8_t { Sync, Ended, Destroy, Barrier, Recover };
  Kind kind = Kind::Sync;
  uint32_t channel = 0;   // handle
  uint32_t type = 0;      // sync type
  uint32_t data = 0;      // sync data
  uint64_t sequence = 0;  // barrier number
  uint64_t raisedAt = 0;  // the dispatcher's event count when raised: syncs set later ignore it
};
