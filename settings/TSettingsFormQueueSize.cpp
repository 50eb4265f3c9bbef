// The queue-size setting as the queue's admission and the remote control read it.

#include <QSpinBox>

#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

// The spinner is the setting: a change counts at the next pick, saved or not.
int TSettingsForm::QueueSize() const { return ui_->queueSize->value(); }
