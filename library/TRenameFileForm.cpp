#include "library/TRenameFileForm.h"

namespace Ui {
class TRenameFileForm {};
}

TRenameFileForm::TRenameFileForm(QWidget* owner) : QDialog(owner) { setObjectName(QStringLiteral("RenameFileForm")); }
TRenameFileForm::~TRenameFileForm() = default;
void TRenameFileForm::SetSong(const TSongPtr& song) { song_ = song; }
void TRenameFileForm::SpeedButton1Click() {}
void TRenameFileForm::SpeedButton2Click() { reject(); }
void TRenameFileForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TRenameFileForm::done(int result) { QDialog::done(result); }
