#pragma once
// The four access locks that keep guests away from the operator's functions:
// the settings dialog, the shortcut commands, exiting and the volume dialog.
// A lock guards only while its option is on, a password is stored for it and
// the player is ready: start-up and library imports are never held up. The
// passwords stand in plain text in the settings file, [TMainForm]; "" or "0"
// means none. GUI thread only.

#include <QString>

#include "playback/ShortcutAccess.h"

class AccessPasswordPrompt;
class ImportState;

enum class AccessLock { Settings, Shortcuts, Exit, Volume };

class AccessPasswords : public ShortcutAccess {
 public:
  // Both outlive the locks.
  AccessPasswords(const ImportState& state, AccessPasswordPrompt& prompt);

  // True: the command may run.
  bool checkSettingsPassword() { return Check(AccessLock::Settings); }
  bool checkShortcutPassword() override { return Check(AccessLock::Shortcuts); }
  bool checkExitPassword() { return Check(AccessLock::Exit); }
  bool checkVolumePassword() { return Check(AccessLock::Volume); }
  bool Check(AccessLock lock);

  // The option that switches the lock on, and its settings key in [TMainForm].
  static const QString& OptionOf(AccessLock lock);
  static QString KeyOf(AccessLock lock);
  // A stored password that lets everybody through.
  static bool MeansNoPassword(const QString& password);

 private:
  const ImportState& state_;
  AccessPasswordPrompt& prompt_;
};
