#pragma once
// Saves files on a thread of its own. A save ends with a disk sync that takes
// tens of milliseconds on a busy disk: the thread that changed the content
// (mostly the window's) only hands the new bytes over. Bytes handed over while
// a save runs replace what still waits for the same file, so each file always
// ends with the newest. Whoever reads, replaces or moves a file saved here
// waits for the queue first (WaitUntilSaved).
//
// Threads: Save and WaitUntilSaved from any thread. A failed save logs the
// line its caller gave, followed by the reason. The destructor waits a bounded
// time for what is still queued and logs lateLine (with that time) when it
// gives up; a save still running then is left to finish on its own (it writes
// a temporary file, so the old file is never half written).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>

#include "platform/files/SavedFile.h"

class BackgroundFileSaver {
 public:
  // lateLine holds %1 for the time waited, in milliseconds.
  explicit BackgroundFileSaver(QString lateLine);
  ~BackgroundFileSaver();
  BackgroundFileSaver(const BackgroundFileSaver&) = delete;
  BackgroundFileSaver& operator=(const BackgroundFileSaver&) = delete;

  // Queues bytes to become the file at path, with the permission bits mode (as
  // SavedFile::Save takes them). A failure logs failureLine + the reason.
  void Save(const QString& path, const QByteArray& bytes, const QString& failureLine,
            unsigned mode = SavedFile::kKeepMode);
  // True once everything handed over so far has been saved (or has failed).
  bool WaitUntilSaved(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

  // Test seam: while set, a saver thread starts no save until somebody waits
  // for the queue, as a disk slower than any caller would. Tests reset it.
  static void HoldSavesUntilWaitedForForTest(bool hold);

  struct State;

 private:
  QString lateLine_;
  std::shared_ptr<State> state_;
};
