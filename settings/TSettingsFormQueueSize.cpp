// The queue-size setting as the queue's admission and the remote control read it.

#include <QSpinBox>

#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

// The spinner is the setting: a change counts at the next pick, saved or not. Loading, a preset
// and a hand on the spinner all move the value through this one connection.
void TSettingsForm::BindQueueSize() {
  queueSizeValue_.SetValue(ui_->queueSize->value());
  connect(ui_->queueSize, &QSpinBox::valueChanged, this,
          [this](int size) { queueSizeValue_.SetValue(size); });
}

int TSettingsForm::QueueSize() const { return queueSizeValue_.Value(); }
