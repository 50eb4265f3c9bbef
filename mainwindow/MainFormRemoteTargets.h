#pragma once
// The player as the remote commands see it: the application state and the
// play queue's lock, over the window's library and playback. Made with the
// player, handed to the object factory, which builds every remote server
// over it; the window's clean-up takes it back, which ends the server.

#include "network/RemoteTargets.h"

class ImportState;
class Player;

class MainFormRemoteTargets : public RemoteTargets {
 public:
  // Both outlive this.
  MainFormRemoteTargets(ImportState& state, Player& player) : state_(state), player_(player) {}

  int GetImportState() const override;
  void LockQueue() override;
  void UnlockQueue() override;

 private:
  ImportState& state_;
  Player& player_;
};
