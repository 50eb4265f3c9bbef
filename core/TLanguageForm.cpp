/*
 * Shows the dialog modally and gives back the text typed in it. The OK slot accepts, while the two
 * cancelling slots empty the text before they reject. Accept and reject both lead to done, which
 * saves the window's position before exec returns to AskLanguageName.
 */
#include "core/TLanguageForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "ui_TLanguageForm.h"

TLanguageForm::TLanguageForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TLanguageForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("LanguageForm"));
  setFixedSize(390, 290);
  connect(ui_->AdvSmoothButton1, &QPushButton::clicked, this, &TLanguageForm::okButtonClick);
  connect(ui_->SpeedButton2, &QPushButton::clicked, this, &TLanguageForm::SpeedButton1Click);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TLanguageForm::CloseButtonClick);
  // Return pressed in the text field then acts as a click on this button.
  ui_->AdvSmoothButton1->setDefault(true);
}

TLanguageForm::~TLanguageForm() = default;

QString TLanguageForm::AskLanguageName() {
  if (!MayAskNow(objectName() + QStringLiteral(": ") + ui_->Label9->text())) {
    // Closing: the answer of Cancel.
    ui_->languageEdit->clear();
    return QString();
  }
  exec();
  // The result of exec is not used: the text is the answer, which is why the cancelling slots
  // clear it before they reject.
  return LanguageName();
}

QString TLanguageForm::LanguageName() const { return ui_->languageEdit->text(); }

void TLanguageForm::okButtonClick() { accept(); }

void TLanguageForm::SpeedButton1Click() {
  ui_->languageEdit->clear();
  reject();
}

void TLanguageForm::CloseButtonClick() {
  ui_->languageEdit->clear();
  reject();
}

void TLanguageForm::showEvent(QShowEvent* event) {
  if (TPropertyStorage::Instance()) TPropertyStorage::RestoreFormPosition(this, true);
  ui_->languageEdit->setFocus();
  QDialog::showEvent(event);
}

void TLanguageForm::done(int result) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  // Saved before QDialog::done hides the window; showEvent restores it at the next showing.
  if (TPropertyStorage::Instance()) TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}
