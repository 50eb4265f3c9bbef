#include "core/TTranslationForm.h"

TTranslationForm::TTranslationForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TranslationForm"));
}

TTranslationForm::~TTranslationForm() = default;
