#include "network/TRipperForm.h"

TRipperForm::TRipperForm(QWidget* owner) : QDialog(owner) { setObjectName(QStringLiteral("RipperForm")); }

TRipperForm::~TRipperForm() = default;
