#include "settings/TSettingsForm.h"

#include "core/TOptionListModel.h"
#include "platform/log/Log.h"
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

void TSettingsForm::SaveSettings() { propertyList_->SavePropertyList(); }

void TSettingsForm::propertyListBoxClickCheck() {
  const int row = propertyList_->selectedRow();
  if (row < 0) return;
  Log::message(QStringLiteral("Settings: Changing property %1, to=%2")
                   .arg(propertyList_->rowText(row),
                        propertyList_->isRowChecked(row) ? QStringLiteral("true") : QStringLiteral("false")));
}

void TSettingsForm::PostInit() {}

void TSettingsForm::StandardSettings() {}

void TSettingsForm::visualComboBoxChange() {}

void TSettingsForm::checkForUpdates() {}

void TSettingsForm::ShowPage(int page) {
  Log::message(QStringLiteral("Settings: Showing page %1").arg(page));
  show();
  raise();
}
