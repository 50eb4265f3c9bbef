// The settings dialog's rows for the skin buttons. The option list builds
// them; until then these hand nothing over.

#include "mainwindow/TMainForm.h"

void TMainForm::AddIconBarButtons(const QList<TQuivButton*>& buttons) { Q_UNUSED(buttons); }

void TMainForm::RemoveIconBarButtons() {}
