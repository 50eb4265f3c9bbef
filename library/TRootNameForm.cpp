#include "library/TRootNameForm.h"

TRootNameForm::TRootNameForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("RootNameForm"));
}

TRootNameForm::~TRootNameForm() = default;
