#include "library/TRefreshForm.h"

TRefreshForm::TRefreshForm(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("RefreshForm")); }

TRefreshForm::~TRefreshForm() = default;

void TRefreshForm::FormShow() {
  count_ = 0;
  cancelled_ = false;
}

void TRefreshForm::SetTitle(const QString&) {}

void TRefreshForm::FileDone(const QString&) { ++count_; }

void TRefreshForm::ShowCentered(QWidget* form) {
  setParent(form);
  show();
}

void TRefreshForm::Close() {
  hide();
  setParent(nullptr);
}

void TRefreshForm::cancelButtonClick() {
  cancelled_ = true;
  emit CancelRequested();
}

void TRefreshForm::showEvent(QShowEvent* event) {
  FormShow();
  QWidget::showEvent(event);
}
