/*
 * Builds a dialog that has an owner and an object name.
 */
#include "network/TMultibleEntriesForm.h"

TMultibleEntriesForm::TMultibleEntriesForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("MultibleEntriesForm"));
}

TMultibleEntriesForm::~TMultibleEntriesForm() = default;
