#include "library/TTagEditorForm.h"

namespace Ui {
class TTagEditorForm {};
}

TTagEditorForm::TTagEditorForm(QWidget* owner) : QDialog(owner) { setObjectName(QStringLiteral("TagEditorForm")); }
TTagEditorForm::~TTagEditorForm() = default;
void TTagEditorForm::SetPartner(TagEditorPartner* partner) { partner_ = partner; }
void TTagEditorForm::SetSong(const TSongPtr& song, bool single) {
  target_ = song;
  singleSong_ = single;
  cancelled_ = true;
  if (exec() == QDialog::Accepted) cancelled_ = false;
}
void TTagEditorForm::SetTargetSong(const TSongPtr& song) { target_ = song; }
bool TTagEditorForm::StoreTagsButtonClick() { cancelled_ = false; return true; }
void TTagEditorForm::SpeedButton2Click() { cancelled_ = true; reject(); }
void TTagEditorForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TTagEditorForm::done(int result) { QDialog::done(result); }
bool TTagEditorForm::eventFilter(QObject* watched, QEvent* event) { return QDialog::eventFilter(watched, event); }
