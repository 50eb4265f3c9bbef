#pragma once
// The settings' "Number of songs in queue": how many songs a guest may have waiting, 0 for no
// limit. The settings dialog's spinner writes it on every change, saved or not; the admission
// reads it at each pick, from the GUI thread or a remote client's.

#include <atomic>

class QueueSizeValue {
 public:
  int Value() const { return size_.load(); }
  void SetValue(int size) { size_.store(size); }

 private:
  std::atomic<int> size_{0};
};
