/*
 * Decides whether a guarded command may run, and asks for a password only when one is needed.
 * Check passes the command before any window opens if the player is not ready, the lock's option
 * is off or the stored password counts as none; otherwise the typed text must match the stored
 * one. The other functions map a lock to its option, its settings key and its name in the log.
 */
#include "settings/AccessPasswords.h"

#include <QLocale>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "library/ImportState.h"
#include "platform/log/Log.h"
#include "settings/AccessPasswordPrompt.h"

namespace {
const QString kPasswordSection = QStringLiteral("TMainForm");

QString checkName(AccessLock lock) {
  switch (lock) {
    case AccessLock::Settings: return QStringLiteral("checkSettingsPassword");
    case AccessLock::Shortcuts: return QStringLiteral("checkShortcutPassword");
    case AccessLock::Exit: return QStringLiteral("checkExitPassword");
    case AccessLock::Volume: return QStringLiteral("checkVolumePassword");
  }
  return {};
}

// Both sides of the comparison go through this, so case does not count: a stored "Party" is
// matched by "PARTY".
QString folded(const QString& text) { return QLocale::system().toLower(text); }
}  // namespace

AccessPasswords::AccessPasswords(const ImportState& state, AccessPasswordPrompt& prompt)
    : state_(state), prompt_(prompt) {}

const QString& AccessPasswords::OptionOf(AccessLock lock) {
  switch (lock) {
    case AccessLock::Settings: return OptionCaption::kPasswordProtectSettings;
    case AccessLock::Shortcuts: return OptionCaption::kPasswordProtectShortcuts;
    case AccessLock::Exit: return OptionCaption::kPasswordProtectExit;
    case AccessLock::Volume: break;
  }
  return OptionCaption::kPasswordProtectChangeVolumeDialog;
}

QString AccessPasswords::KeyOf(AccessLock lock) {
  switch (lock) {
    case AccessLock::Settings: return QStringLiteral("Settings Password");
    case AccessLock::Shortcuts: return QStringLiteral("Shortcut Password");
    case AccessLock::Exit: return QStringLiteral("Exit Password");
    case AccessLock::Volume: break;
  }
  return QStringLiteral("Volume Password");
}

bool AccessPasswords::MeansNoPassword(const QString& password) {
  return password.isEmpty() || password == QStringLiteral("0");
}

bool AccessPasswords::Check(AccessLock lock) {
  Log::MethodScope scope(checkName(lock));
  // Tested before the settings are read, so a lock that is switched off neither reads its key nor
  // writes an empty one back.
  if (state_.Value() != ImportState::kApplicationReady || !OptionFlags::isPropertyOn(OptionOf(lock)))
    return true;
  // A missing key is written back empty.
  const QString stored = TPropertyStorage::ReadString(kPasswordSection, KeyOf(lock), QString());
  if (MeansNoPassword(stored)) return true;
  const std::optional<QString> typed = prompt_.AskPassword();
  prompt_.FocusBack();
  // Closing the window other than with OK gives no text and counts as a refusal, the same as a
  // wrong password.
  const bool allowed = typed && folded(*typed) == folded(stored);
  if (!allowed) Log::message(checkName(lock) + QStringLiteral(": refused"));
  return allowed;
}
