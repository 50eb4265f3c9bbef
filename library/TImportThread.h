#pragma once
// The worker thread of the library import at start-up. Whoever starts it owns
// it and joins it (StopAndWait) before the library is exported or cleared.

#include <QThread>
#include <atomic>
#include <functional>

class ImportState;

class TImportThread : public QThread {
  Q_OBJECT
 public:
  // work: the import (LibraryImport::ImportLibrary with its input).
  explicit TImportThread(std::function<void()> work, QObject* parent = nullptr);
  ~TImportThread() override;

  // 9999 while the import runs, 0 before and after.
  int State() const { return state_.load(); }
  // Ends a running import before its next line (state 1) and waits until the
  // thread has really ended.
  void StopAndWait(ImportState& importState);

 protected:
  void run() override;

 private:
  std::function<void()> work_;
  std::atomic<int> state_{0};
};
