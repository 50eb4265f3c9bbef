#pragma once
// The peak scanner: measures each guest pick of the master queue (its GainFactor) before the
// queue admits it, oldest pick first, and moves it from the pending to the ready list. Owned by
// the queue, which starts it and joins it; it never deletes itself.

#include <QThread>
#include <condition_variable>
#include <mutex>

class PlayQueue;

class TScanPeakThread : public QThread {
  Q_OBJECT
 public:
  // Pause of the loop while the main window is not built yet; with nothing pending the loop
  // sleeps until a pick or a stop wakes it.
  static constexpr int kIdleMs = 500;

  explicit TScanPeakThread(PlayQueue& queue);
  ~TScanPeakThread() override;

  // Ends the loop at its next step (a running scan finishes its song first).
  void RequestStop();
  // Cuts an idle pause short: a pick has arrived.
  void Wake();

 protected:
  void run() override;

 private:
  void ScanPeakSongs();
  // Pauses up to kIdleMs, or until woken when untilWoken; false when a stop was asked.
  bool idle(bool untilWoken);

  PlayQueue& queue_;
  std::mutex wakeMutex_;
  std::condition_variable wakeCondition_;
  bool woken_ = false;
  bool stopRequested_ = false;
};
