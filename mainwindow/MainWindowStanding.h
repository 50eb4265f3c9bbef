#pragma once
// The main window's answer to the peak scanner: raised once the window is
// built, lowered at its clean-up. Read on the scanner thread, hence atomic.

#include <atomic>

#include "playback/MainWindowPresence.h"

class MainWindowStanding : public MainWindowPresence {
 public:
  bool MainWindowExists() const override { return exists_.load(); }
  void Set(bool exists) { exists_.store(exists); }

 private:
  std::atomic<bool> exists_{false};
};
