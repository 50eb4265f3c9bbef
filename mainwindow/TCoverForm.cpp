#include "mainwindow/TCoverForm.h"

TCoverForm::TCoverForm(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("CoverForm")); }

TCoverForm::~TCoverForm() = default;
