#include "playback/TAddRadioForm.h"

TAddRadioForm::TAddRadioForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AddRadioForm"));
}

TAddRadioForm::~TAddRadioForm() = default;
