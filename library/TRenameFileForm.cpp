#include "library/TRenameFileForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "controls/TWindowMagnet.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "library/DialogBackground.h"
#include "library/FormTexts.h"
#include "library/SongFileRename.h"
#include "library/SongPathRules.h"
#include "platform/log/Log.h"
#include "ui_TRenameFileForm.h"

namespace {

constexpr int kRenameMagnetRange = 20;

// What the dialog tells the user of a name it could not take, in the language of its captions.
QString RefusalText(const QString& section, const RenameRefusal& refusal) {
  switch (refusal.cause) {
    case RenameRefusal::Cause::EmptyName:
      return Translate(section, QStringLiteral("Please type a new name."));
    case RenameRefusal::Cause::NotAFileName:
      return Translate(section,
                       QStringLiteral("Not a file name: a name cannot hold / or \\ and cannot be . or .."));
    case RenameRefusal::Cause::NameTaken:
      return Translate(section, QStringLiteral("A file named <%1> already exists in this folder."))
          .arg(refusal.detail);
    case RenameRefusal::Cause::MoveFailed:
      return Translate(section, QStringLiteral("The file could not be renamed: %1")).arg(refusal.detail);
    case RenameRefusal::Cause::None:
      break;
  }
  return {};
}

}  // namespace

TRenameFileForm::TRenameFileForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TRenameFileForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("RenameFileForm"));
  setFixedSize(kWidth, kHeight);
  captions_ = std::make_unique<FormTexts>(this);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  ui_->Image1->setPixmap(DialogBackground(size()));
  ui_->Image1->lower();
  ui_->SpeedButton1->setDefault(true);
  magnet_ = new TWindowMagnet(this, kRenameMagnetRange);
  // After the magnet, so this filter sees a press on the background before the magnet takes it.
  installEventFilter(this);
  connect(ui_->SpeedButton1, &QPushButton::clicked, this, &TRenameFileForm::SpeedButton1Click);
  connect(ui_->SpeedButton2, &QPushButton::clicked, this, &TRenameFileForm::SpeedButton2Click);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TRenameFileForm::SpeedButton2Click);
}

TRenameFileForm::~TRenameFileForm() = default;

void TRenameFileForm::SetSong(const TSongPtr& song) {
  song_ = song;
  const QString name = song ? FileNamePart(song->GetFileName()) : QString();
  ui_->renameLabel->setText(name);
  ui_->NewNameEdit->setText(name);
  ui_->NewNameEdit->selectAll();
  ui_->reasonLabel->clear();
}

void TRenameFileForm::SpeedButton1Click() {
  Log::MethodScope scope(QStringLiteral("RenameFileForm: SpeedButton1Click"));
  if (!song_) return;
  // A name that was refused leaves the dialog open for another, saying why.
  RenameRefusal refusal;
  if (RenameSongFile(*song_, ui_->NewNameEdit->text(), &refusal)) {
    accept();
    return;
  }
  ui_->reasonLabel->setText(RefusalText(objectName(), refusal));
}

void TRenameFileForm::SpeedButton2Click() { reject(); }

void TRenameFileForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  captions_->Translate();
  TPropertyStorage::RestoreFormPosition(this, true);
  ui_->NewNameEdit->setFocus();
  ui_->NewNameEdit->selectAll();
}

void TRenameFileForm::done(int result) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}

// A click on the background cancels; a drag moves the dialog (the magnet's part).
bool TRenameFileForm::eventFilter(QObject* watched, QEvent* event) {
  // The magnet still sees the release, or it would go on dragging at the next move.
  if (watched == this && background_.Completes(event)) SpeedButton2Click();
  return QDialog::eventFilter(watched, event);
}
