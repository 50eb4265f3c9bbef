#pragma once
// The lock on the guest-facing commands (next, pause, play now, clear, reset, skip): the operator's
// shortcut password, asked only while its option is on and a password is stored.

class ShortcutAccess {
 public:
  virtual ~ShortcutAccess() = default;

  // True: the command may run. May prompt on the GUI thread.
  virtual bool checkShortcutPassword() = 0;
};
