#include "library/TDuplicatesForm.h"

TDuplicatesForm::TDuplicatesForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("DuplicatesForm"));
}

TDuplicatesForm::~TDuplicatesForm() = default;
