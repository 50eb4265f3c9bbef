#pragma once
// A lock on a file that one process at a time may hold, kept by the kernel
// (flock): it ends with its holder, so a player that crashed leaves no lock
// behind, and taking it writes nothing to the disk that has to be synced.
// The file is made if missing and removed when its holder lets go.

#include <QString>

class ExclusiveFileLock {
 public:
  enum class Result { Acquired, HeldByOther, Unavailable };

  explicit ExclusiveFileLock(QString path);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  // Takes the lock, waiting at most waitMs while another holds it.
  // Unavailable: the file cannot be made or opened, or is no regular file.
  // Another open of the same file, in this process too, counts as another holder.
  Result TryLock(int waitMs = 0);
  bool IsLocked() const { return fd_ >= 0; }
  void Unlock();

 private:
  Result tryOnce();

  QString path_;
  int fd_ = -1;
};
