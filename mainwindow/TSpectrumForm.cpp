#include "mainwindow/TSpectrumForm.h"

TSpectrumForm::TSpectrumForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("SpectrumForm"));
}

TSpectrumForm::~TSpectrumForm() = default;
