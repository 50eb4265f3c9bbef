#include "network/TUpdatesForm.h"

TUpdatesForm::TUpdatesForm(QWidget* owner) : QDialog(owner) { setObjectName(QStringLiteral("UpdatesForm")); }

TUpdatesForm::~TUpdatesForm() = default;
