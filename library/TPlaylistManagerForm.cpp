#include "library/TPlaylistManagerForm.h"

TPlaylistManagerForm::TPlaylistManagerForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("PlaylistManagerForm"));
}

TPlaylistManagerForm::~TPlaylistManagerForm() = default;

void TPlaylistManagerForm::showEvent(QShowEvent* event) {
  shown_ = true;
  QWidget::showEvent(event);
}

void TPlaylistManagerForm::hideEvent(QHideEvent* event) {
  shown_ = false;
  QWidget::hideEvent(event);
}
