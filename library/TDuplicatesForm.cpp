#include "library/TDuplicatesForm.h"

#include "library/DetachedDuplicatesPartner.h"

TDuplicatesForm::TDuplicatesForm(QWidget* owner)
    : QWidget(owner), detachedPartner_(std::make_unique<DetachedDuplicatesPartner>()), partner_(detachedPartner_.get()) {
  setObjectName(QStringLiteral("DuplicatesForm"));
}

TDuplicatesForm::~TDuplicatesForm() = default;
