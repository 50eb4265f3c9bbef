#include "core/TLanguageForm.h"

TLanguageForm::TLanguageForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("LanguageForm"));
}

TLanguageForm::~TLanguageForm() = default;
