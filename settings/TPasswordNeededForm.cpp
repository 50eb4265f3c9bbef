#include "settings/TPasswordNeededForm.h"

TPasswordNeededForm::TPasswordNeededForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PasswordNeededForm"));
}

TPasswordNeededForm::~TPasswordNeededForm() = default;
