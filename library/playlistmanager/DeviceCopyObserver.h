#pragma once
// What a copy to a device tells the window that started it, always on the
// GUI thread.

#include <QString>

struct DeviceCopyResult {
  int copied = 0;
  // Files the folder already had under that name: never overwritten.
  int skipped = 0;
  // Cancel was asked before the end was told: the files after the one in hand were not started.
  bool cancelled = false;
  // Empty when every file landed; otherwise why the copy ended (the partial file is gone).
  QString error;
};

class DeviceCopyObserver {
 public:
  virtual ~DeviceCopyObserver() = default;
  // The copy takes up the file of that name (the file name part only).
  virtual void FileStarted(const QString& fileName) = 0;
  // The copy has ended: every file handled, cancelled after the file in hand, or failed.
  virtual void CopyEnded(const DeviceCopyResult& result) = 0;
};
