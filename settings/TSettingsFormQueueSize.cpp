// The queue-size setting as the queue's admission and the remote control read it.

#include "core/TPropertyStorage.h"
#include "settings/TSettingsForm.h"

int TSettingsForm::QueueSize() const {
  // The stored value until the "Number of songs in queue" spinner is loaded from and saved to the
  // settings; then the spinner's value is the setting.
  return TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("QueueSize"), 0);
}
