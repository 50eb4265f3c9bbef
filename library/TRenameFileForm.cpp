#include "library/TRenameFileForm.h"

TRenameFileForm::TRenameFileForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("RenameFileForm"));
}

TRenameFileForm::~TRenameFileForm() = default;
