#include "network/TCoverFinderForm.h"

TCoverFinderForm::TCoverFinderForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CoverFinderForm"));
}

TCoverFinderForm::~TCoverFinderForm() = default;
