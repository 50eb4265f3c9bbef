#include "mainwindow/TScreenSaverForm.h"

TScreenSaverForm::TScreenSaverForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("ScreenSaverForm"));
}

TScreenSaverForm::~TScreenSaverForm() = default;
