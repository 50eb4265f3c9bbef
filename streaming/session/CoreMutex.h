#pragma once
// A re-entrant lock, as the wrapper's debug output needs one.

#include <mutex>

namespace Spotify::Core {

class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Waits without a time-out.
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace Spotify::Core
