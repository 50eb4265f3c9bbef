#include "settings/TSettingsForm.h"

#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "settings/AudioSettingsKeys.h"
#include "settings/AudioValues.h"
#include "settings/PropertyListRows.h"

TSettingsForm::TSettingsForm(QWidget* parent)
    : QWidget(parent),
      propertyList_(new TOptionListModel(PropertyListRows(), this)),
      audioValues_(new AudioValues(this)) {
  setObjectName(QStringLiteral("SettingsForm"));
  propertyList_->setObjectName(QStringLiteral("propertyListBox"));
  connect(propertyList_, &TOptionListModel::clickCheck, this, &TSettingsForm::propertyListBoxClickCheck,
          Qt::DirectConnection);
  propertyList_->LoadPropertyList();
}

TSettingsForm::~TSettingsForm() = default;

void TSettingsForm::SaveSettings() {
  propertyList_->SavePropertyList();
  AudioSettingsKeys::Write(*audioValues_);
}

void TSettingsForm::propertyListBoxClickCheck() {
  const int row = propertyList_->selectedRow();
  if (row < 0) return;
  Log::message(QStringLiteral("Settings: Changing property %1, to=%2")
                   .arg(propertyList_->rowText(row),
                        propertyList_->isRowChecked(row) ? QStringLiteral("true") : QStringLiteral("false")));
}

void TSettingsForm::PostInit() {
  // Right after installation the sliders keep their first positions.
  if (TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("Config version"), -1) !=
      -1)
    AudioSettingsKeys::Read(*audioValues_);
  if (FirstRun) {
    StandardSettings();
    audioValues_->ApplyEqualizerPreset(QStringLiteral("Soft Rock"));
  }
}

void TSettingsForm::StandardSettings() {}

void TSettingsForm::visualComboBoxChange() {}

void TSettingsForm::checkForUpdates() {}

void TSettingsForm::ShowPage(int page) {
  Log::message(QStringLiteral("Settings: Showing page %1").arg(page));
  show();
  raise();
}
