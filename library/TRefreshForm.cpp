#include "library/TRefreshForm.h"

TRefreshForm::TRefreshForm(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("RefreshForm")); }

TRefreshForm::~TRefreshForm() = default;
