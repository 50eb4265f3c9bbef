#include "mainwindow/THelp1Form.h"

THelp1Form::THelp1Form(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("Help1Form")); }

THelp1Form::~THelp1Form() = default;
