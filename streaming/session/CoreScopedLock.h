#pragma once
// Holds a Core::Mutex from construction to destruction.

#include "streaming/session/CoreMutex.h"

namespace Spotify::Core {

class ScopedLock {
 public:
  explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~ScopedLock() { mutex_.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace Spotify::Core
