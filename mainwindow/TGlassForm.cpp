#include "mainwindow/TGlassForm.h"

TGlassForm::TGlassForm(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("GlassForm")); }

TGlassForm::~TGlassForm() = default;
