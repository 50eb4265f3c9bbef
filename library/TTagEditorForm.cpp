#include "library/TTagEditorForm.h"

TTagEditorForm::TTagEditorForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TagEditorForm"));
}

TTagEditorForm::~TTagEditorForm() = default;
