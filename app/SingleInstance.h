#pragma once
// Keeps a second player from starting on the same data folder: a lock file in
// the data folder says an instance runs, and a local socket lets a second
// start ask the running one to raise its window.

#include <QObject>
#include <QString>
#include <memory>

#include "platform/files/ExclusiveFileLock.h"

class QLocalServer;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class LockResult { Acquired, HeldByOther, Unavailable };

  explicit SingleInstance(const QString& dataFolder);
  ~SingleInstance() override;

  // Takes the lock, waiting at most waitMs for another instance to let go.
  // Unavailable: the lock file cannot be made at all (the folder is not
  // writable, or its name is taken by a pipe, device or folder, which is
  // left unopened); the caller decides whether to run without it.
  LockResult TryLock(int waitMs = 0);
  bool HoldsLock() const;

  // Listens for raise requests of later starts. Takes over a socket name
  // that nobody answers on (left by a player that died).
  bool Listen();
  // Whether a player answers on this data folder's socket: the one sign of a
  // running instance when the lock file cannot be made.
  bool OtherInstanceListens() const;
  // Asks the instance that holds the lock to raise its window; true once it answered.
  bool AskRunningInstanceToRaise();

  // Lets go of the lock and the socket, so a restarted player can take them.
  void Release();

  QString LockFilePath() const;
  // The socket name for a data folder: one running player per data folder.
  static QString ServerName(const QString& dataFolder);

 signals:
  void raiseRequested();

 private:
  void acceptConnection();

  QString dataFolder_;
  ExclusiveFileLock lock_;
  std::unique_ptr<QLocalServer> server_;
};
