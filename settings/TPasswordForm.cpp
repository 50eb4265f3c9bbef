#include "settings/TPasswordForm.h"

TPasswordForm::TPasswordForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PasswordForm"));
}

TPasswordForm::~TPasswordForm() = default;
