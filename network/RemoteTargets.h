#pragma once
// What the remote commands reach of the player. The main window implements it
// over the playback; the object factory hands it to every server it builds.

class RemoteTargets {
 public:
  virtual ~RemoteTargets() = default;

  // 0 importing, 1 import done, 2 ready, 3 refresh all.
  virtual int GetImportState() const = 0;
  // The play queue's lock, recursive, held around every command.
  virtual void LockQueue() = 0;
  virtual void UnlockQueue() = 0;
};
