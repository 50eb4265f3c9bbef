#include "mainwindow/TCoverPlayingForm.h"

TCoverPlayingForm::TCoverPlayingForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("CoverPlayingForm"));
}

TCoverPlayingForm::~TCoverPlayingForm() = default;
