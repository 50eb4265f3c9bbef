#pragma once
// Where the coin keys are heard: the key hook hands on every key typed into the player's own
// windows, and where the display allows, the coin keys of the present mode are taken from every
// window, whichever has the focus. A key taken so reaches the player's windows no more, so no
// press is counted twice. GUI thread only.

#include <memory>

#include "platform/keys/KeyHook.h"

class KeyHookHandler;
class SystemKeyGrab;
class SystemKeySource;

class CoinKeyInput {
 public:
  // handler and source (the player's credit keys) outlive this.
  CoinKeyInput(KeyHookHandler& handler, SystemKeySource& source);
  // Lets go of every key.
  ~CoinKeyInput();
  CoinKeyInput(const CoinKeyInput&) = delete;
  CoinKeyInput& operator=(const CoinKeyInput&) = delete;

  void Enable();
  void Disable();
  // Credit mode was switched: the keys taken from other windows follow.
  void ModeChanged();

 private:
  KeyHook hook_;
  std::unique_ptr<SystemKeyGrab> grab_;
};
