/*
 * Asks the operator which of several titles fits the disc, and blocks until the dialog closes.
 * ChooseEntry fills the list, runs the dialog and reads the answer back from the list's selection.
 * The two ways of declining therefore clear that selection first, and differ only in tryInternet_,
 * which the caller can read afterwards.
 */
#include "network/ripper/TMultibleEntriesForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"

namespace {

constexpr int kTouchHeight = 40;

}  // namespace

TMultibleEntriesForm::TMultibleEntriesForm(QWidget* owner)
    : QDialog(owner), entriesListBox_(new QListWidget(this)), tryInternetButton_(new QPushButton(this)) {
  setObjectName(QStringLiteral("MultibleEntriesForm"));
  setWindowTitle(QStringLiteral("Multible entries found!"));
  setModal(true);
  entriesListBox_->setObjectName(QStringLiteral("EntriesListBox"));
  auto* okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("SpeedButton1"));
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("SpeedButton2"));
  tryInternetButton_->setObjectName(QStringLiteral("tryInternetButton"));
  tryInternetButton_->setText(QStringLiteral("Try internet lookup"));
  tryInternetButton_->hide();
  // Big enough for a finger: the frame's own close may not be there.
  for (QPushButton* button : {okButton, cancelButton, tryInternetButton_})
    button->setMinimumHeight(kTouchHeight);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(tryInternetButton_);
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(entriesListBox_);
  layout->addLayout(buttons);
  resize(480, 320);
  connect(okButton, &QPushButton::clicked, this, &TMultibleEntriesForm::SpeedButton1Click);
  connect(cancelButton, &QPushButton::clicked, this, &TMultibleEntriesForm::SpeedButton2Click);
  connect(tryInternetButton_, &QPushButton::clicked, this, &TMultibleEntriesForm::tryInternetButtonClick);
}

TMultibleEntriesForm::~TMultibleEntriesForm() = default;

// Returns the row in titles, or -1 when nothing was chosen. The form is reused, so the rows of the
// last call are cleared and the internet button is set anew for each one.
int TMultibleEntriesForm::ChooseEntry(const QStringList& titles, bool offerInternet) {
  entriesListBox_->clear();
  entriesListBox_->addItems(titles);
  tryInternetButton_->setVisible(offerInternet);
  exec();
  tryInternetButton_->hide();
  // A list can have a current row that is not selected, so the selection decides and currentRow()
  // only supplies the number.
  return entriesListBox_->selectedItems().isEmpty() ? -1 : entriesListBox_->currentRow();
}

void TMultibleEntriesForm::SpeedButton1Click() { accept(); }

void TMultibleEntriesForm::SpeedButton2Click() {
  tryInternet_ = false;
  entriesListBox_->clearSelection();
  entriesListBox_->setCurrentRow(-1);
  // The base class version is named outright: the override of reject() calls this slot, and a
  // plain reject() would recurse without end.
  QDialog::reject();
}

void TMultibleEntriesForm::tryInternetButtonClick() {
  tryInternet_ = true;
  entriesListBox_->clearSelection();
  entriesListBox_->setCurrentRow(-1);
  QDialog::reject();
}

void TMultibleEntriesForm::reject() { SpeedButton2Click(); }

void TMultibleEntriesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TPropertyStorage::RestoreFormPosition(this, true);
}

// The position is saved before the base class hides the window.
void TMultibleEntriesForm::done(int result) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}
