#pragma once
// Copies song files into a folder (a mounted stick, a player) on a worker
// thread of its own. Each file is written under a temporary name and renamed
// once complete, so the folder never holds half a song; a file of the same
// name already there is kept and not copied again. The observer hears of each
// file and of the end by queued calls on the GUI thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "library/playlistmanager/DeviceCopyObserver.h"
#include "library/playlistmanager/FolderCopyProgress.h"

class QThread;

class DeviceCopy : public QObject, private FolderCopyProgress {
  Q_OBJECT
 public:
  // observer outlives the copy.
  explicit DeviceCopy(DeviceCopyObserver& observer, QObject* parent = nullptr);
  // A running copy is cancelled and waited for; what it had still to tell is dropped.
  ~DeviceCopy() override;

  // Starts copying files (full paths; an empty path, a streamed song, is passed
  // over) into folder. False while a copy runs.
  bool Start(const QStringList& files, const QString& folder);
  // Stops after the file in hand; the end then tells cancelled.
  void Cancel();
  // From Start until the observer is told the end, so it may start the next copy from there.
  bool IsRunning() const { return running_; }
  // Blocks until a running copy has ended (the exit); its end is still told through the event loop.
  void Wait();

  // Where file lands in folder: one separator between them.
  static QString DestinationOf(const QString& folder, const QString& file);

 private:
  // On the worker thread: passed on to the observer on the GUI thread.
  void FileStarted(const QString& fileName) override;
  // On the GUI thread, after the worker's last step.
  void Finish(DeviceCopyResult result);

  DeviceCopyObserver& observer_;
  std::unique_ptr<QThread> thread_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};
