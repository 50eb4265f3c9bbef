/*
 * Works through the queue's pending songs one per pass: look at the first, scan it if it still
 * needs a gain, then move it to the ready list. The flags woken_ and stopRequested_ are shared
 * with other threads under wakeMutex_, while the queue's own scan lock covers its lists. Neither
 * lock is held during a scan, so picks and stop requests get through meanwhile.
 */
#include "playback/PlayQueue.h"
#include "playback/TScanPeakThread.h"

#include <chrono>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "playback/MainWindowPresence.h"
#include "playback/TAudioHandler.h"

TScanPeakThread::TScanPeakThread(PlayQueue& queue) : queue_(queue) {
  setObjectName(QStringLiteral("ScanPeak Thread"));
}

TScanPeakThread::~TScanPeakThread() {
  // Ask first, then join: an idle loop with nothing pending would otherwise sleep on and wait()
  // would never return.
  RequestStop();
  wait();
}

void TScanPeakThread::RequestStop() {
  std::lock_guard<std::mutex> lock(wakeMutex_);
  stopRequested_ = true;
  wakeCondition_.notify_all();
}

void TScanPeakThread::Wake() {
  std::lock_guard<std::mutex> lock(wakeMutex_);
  woken_ = true;
  wakeCondition_.notify_all();
}

bool TScanPeakThread::idle(bool untilWoken) {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  // Flags set before the wait began count too, so a pick that arrives during a scan is not lost.
  const auto wakes = [this] { return woken_ || stopRequested_; };
  if (untilWoken)
    wakeCondition_.wait(lock, wakes);
  else
    wakeCondition_.wait_for(lock, std::chrono::milliseconds(kIdleMs), wakes);
  woken_ = false;
  return !stopRequested_;
}

void TScanPeakThread::run() {
  Log::MethodScope scope(QStringLiteral("TScanPeakThread"));
  // An exception escaping a thread's run would terminate the program; here it ends the loop
  // instead.
  try {
    ScanPeakSongs();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("TScanPeakThread: ") + QString::fromUtf8(e.what()));
  }
}

void TScanPeakThread::ScanPeakSongs() {
  bool nothingDone = false;
  // Nothing was pending: every pick wakes the loop, so it need not look again by itself.
  bool nothingPending = false;
  for (;;) {
    if (nothingDone && !idle(nothingPending)) return;
    {
      std::lock_guard<std::mutex> lock(wakeMutex_);
      if (stopRequested_) return;
    }
    if (ApplicationClosing.load()) return;
    const PeakScanSources sources = queue_.GetPeakScanSources();
    // Started while the main window is still being built: wait for it.
    if (!sources.window || !sources.window->MainWindowExists()) {
      nothingDone = true;
      nothingPending = false;
      continue;
    }
    TSongPtr song;
    {
      std::lock_guard<std::recursive_mutex> scan(queue_.ScanLock());
      if (!queue_.HasPendingList()) return;
      song = queue_.FirstPendingSong();
    }
    if (!song) {
      nothingDone = true;
      nothingPending = true;
      continue;
    }
    // Other songs, such as one whose gain is already known, skip the scan but still become ready.
    if (song->IsAudio() && song->GainFactor.load() == -1 && sources.engine != nullptr) {
      TEqualizerValues values = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100};
      if (sources.values != nullptr) sources.values->GetEqualizerValues(values, false);
      sources.engine->ScanPeak(song, values);
    }
    {
      std::lock_guard<std::recursive_mutex> scan(queue_.ScanLock());
      // The lock was released during the scan, so the song is checked against the list again.
      if (queue_.MoveFirstPendingToReady(song)) {
        Log::message(QStringLiteral("ScanPeakSongs: Handled song=") + song->GetFileName());
      } else {
        // Taken out meanwhile (the queue was cleared): the scan result stays on the song only.
        Log::message(QStringLiteral("ScanPeakSongs: Skipped song=") + song->GetFileName());
      }
    }
    nothingDone = false;
  }
}
