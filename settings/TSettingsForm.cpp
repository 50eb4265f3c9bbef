#include "settings/TSettingsForm.h"

TSettingsForm::TSettingsForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SettingsForm"));
}

TSettingsForm::~TSettingsForm() = default;
