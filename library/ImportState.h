#pragma once
// The application state that tells every subsystem how far start-up has come:
// 0 "Importing", 1 "Import Done", 2 "Application Ready", 3 "Refresh All".
// Written by the import thread and the GUI thread, hence atomic.

#include <QString>
#include <atomic>
#include <functional>

#include "playback/ImportReadiness.h"

class ImportStateObserver;

class ImportState : public ImportReadiness {
 public:
  enum : int { kImporting = 0, kImportDone = 1, kApplicationReady = 2, kRefreshAll = 3 };

  static QString Name(int value);

  int GetImportState() const;  // logged, for the settings dialog and the remote control
  int Value() const { return value_.load(); }
  // State 2: the player is ready.
  bool ApplicationReady() const override { return Value() == kApplicationReady; }
  // Logs the change and stores it, then tells the observer.
  void SetImportState(int value);
  // Null for none; the observer outlives the state's use.
  void SetObserver(ImportStateObserver* observer) { observer_ = observer; }

  // The one-second tick's import check: state 3 starts the first full scan
  // (startFullScan returns false when there is no root to scan, which makes
  // the player ready at once); state 1 completes start-up and makes it ready.
  void TickImportCheck(const std::function<bool()>& startFullScan,
                       const std::function<void()>& completeStartup);

  // True while an import runs; the one-second tick then starts no song.
  std::atomic<bool> importRunning{false};
  // The library in memory holds everything the library file or the disk had:
  // set by an import that read every line and by the end of a full scan,
  // cleared when an import starts or is cut short. Only a complete library
  // may be written over the library file.
  std::atomic<bool> libraryComplete{false};
  // Set by the exit: a running import ends before its next line, and one
  // that has not begun filing yet does not begin.
  std::atomic<bool> importStopRequested{false};

 private:
  std::atomic<int> value_{kImporting};
  std::atomic<ImportStateObserver*> observer_{nullptr};
};
