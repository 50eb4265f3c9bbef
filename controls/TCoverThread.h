#pragma once
// The cover-preloading thread: renders the covers of the library's songs into
// the cover cache in the background, so that the library browser's cover rows
// paint from the cache while a guest scrolls.
//
// Owned by whoever starts it (the library browser), which stops it and waits
// for it before it lets go. The state reads "running" from construction, so a
// stop requested at any time after creation ends the body, even before it
// has started.

#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "controls/CoverLoadWork.h"

class TCoverThread : public QThread {
  Q_OBJECT

 public:
  static constexpr int kIdle = 0;
  static constexpr int kRunning = 9999;
  static constexpr int kStopRequested = -1;

  explicit TCoverThread(CoverLoadWork work, QObject* parent = nullptr);
  // Stops the body and waits for it.
  ~TCoverThread() override;

  bool IsRunning() const { return state_.load() == kRunning; }
  // Only a running walk is asked to stop; a finished one stays finished.
  void RequestStop();
  int State() const { return state_.load(); }

  // Waits for pause or until a stop is requested, whichever comes first.
  void PauseUnlessStopped(std::chrono::milliseconds pause);

 protected:
  void run() override;

 private:
  const CoverLoadWork work_;
  std::atomic<int> state_{kRunning};
  std::mutex pauseMutex_;
  std::condition_variable pauseWake_;
};
