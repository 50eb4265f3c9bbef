/*
 * Runs a modal prompt in which an empty name edit stands for a cancelled answer. AskName fills in
 * the folder and the proposal, waits in exec() and then reads the edit, not the dialog's result
 * code. The Cancel and close handlers therefore clear the edit before they reject, while OK leaves
 * it as typed. Both outcomes pass through done(), which saves the window's position for showEvent
 * to restore at the next asking.
 */
#include "library/TRootNameForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "ui_TRootNameForm.h"

TRootNameForm::TRootNameForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TRootNameForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("RootNameForm"));
  setFixedSize(390, 290);
  connect(ui_->okButton, &QPushButton::clicked, this, &TRootNameForm::okButtonClick);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &TRootNameForm::SpeedButton1Click);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TRootNameForm::CloseButtonClick);
  // The small close picture has no action of its own.
  ui_->Image1->installEventFilter(this);
  ui_->okButton->setDefault(true);
  Log::message(QStringLiteral("RootNameForm: Created"));
}

TRootNameForm::~TRootNameForm() = default;

QString TRootNameForm::AskName(const QString& folder, const QString& proposal) {
  ui_->rootLabel->setText(folder);
  ui_->rootNameEdit->setText(proposal);
  // The texts are set first because the message passed on here includes the folder. On refusal the
  // edit is cleared too, so a later Answer() agrees with the empty string returned.
  if (!MayAskNow(objectName() + QStringLiteral(": ") + ui_->Label9->text() + QLatin1Char(' ') + folder)) {
    // Closing: the answer of Cancel.
    ui_->rootNameEdit->clear();
    return QString();
  }
  exec();
  return Answer();
}

QString TRootNameForm::Answer() const { return ui_->rootNameEdit->text(); }

void TRootNameForm::okButtonClick() {
  Log::message(QStringLiteral("RootNameForm: ok"));
  accept();
}

void TRootNameForm::SpeedButton1Click() {
  ui_->rootNameEdit->clear();
  Log::message(QStringLiteral("RootNameForm: Close 2"));
  reject();
}

void TRootNameForm::CloseButtonClick() {
  ui_->rootNameEdit->clear();
  Log::message(QStringLiteral("RootNameForm: Close"));
  reject();
}

// A release on the picture counts as the close button and goes no further.
bool TRootNameForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->Image1 && event->type() == QEvent::MouseButtonRelease) {
    CloseButtonClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TRootNameForm::showEvent(QShowEvent* event) {
  Log::message(QStringLiteral("RootNameForm: Show"));
  // Without a property storage the dialog still opens, only without a restored position.
  if (TPropertyStorage::Instance()) {
    TPropertyStorage::RestoreFormPosition(this, true);
    Log::message(QStringLiteral("RootNameForm: position restored"));
  }
  ui_->rootNameEdit->setFocus();
  QDialog::showEvent(event);
}

// accept() and reject() both end here, so the position is saved whichever button was used.
void TRootNameForm::done(int result) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  if (TPropertyStorage::Instance()) TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}
