#include "mainwindow/THelp1Form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "controls/EscapeCloses.h"
#include "controls/TWindowMagnet.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/HelpWindowPartner.h"
#include "platform/log/Log.h"
#include "ui_THelp1Form.h"

namespace {

constexpr int kMagnetRange = 20;
// A resource that came out narrower than this is not the window's design.
constexpr int kMinimumWidth = 400;
constexpr QSize kFallbackSize(600, 446);

// The key column: each label and the [ShortCuts] key whose text it shows.
// The help label shows two keys and is filled apart.
struct KeyRow {
  QLabel* Ui::THelp1Form::*label;
  const char* key;
};
constexpr KeyRow kKeyRows[] = {
    {&Ui::THelp1Form::clearLabel, "ClearPlaylist"},
    {&Ui::THelp1Form::resetLabel, "ResetPlaylist"},
    {&Ui::THelp1Form::nextLabel, "PlayNext"},
    {&Ui::THelp1Form::pauseLabel, "Pause"},
    {&Ui::THelp1Form::findLabel, "FindSong"},
    {&Ui::THelp1Form::selectAllLabel, "SelectAllAlbum"},
    {&Ui::THelp1Form::deSelectAllLabel, "DeSelectAllAlbum"},
    {&Ui::THelp1Form::volumeUpLabel, "VolumeUp"},
    {&Ui::THelp1Form::volumeDownLabel, "VolumeDown"},
    {&Ui::THelp1Form::settingsLabel, "Settings"},
    {&Ui::THelp1Form::exitLabel, "Exit"},
    {&Ui::THelp1Form::upLabel, "Up"},
    {&Ui::THelp1Form::downLabel, "Down"},
    {&Ui::THelp1Form::prevLibraryLabel, "PrevLibrary"},
    {&Ui::THelp1Form::nextLibraryLabel, "NextLibrary"},
    {&Ui::THelp1Form::switchLeftLabel, "SwitchFocusLeft"},
    {&Ui::THelp1Form::switchRightLabel, "SwitchFocusRight"},
    {&Ui::THelp1Form::pageUpLabel, "PageUp"},
    {&Ui::THelp1Form::pageDownLabel, "PageDown"},
    {&Ui::THelp1Form::selectLabel, "Select"},
};

}  // namespace

THelp1Form::THelp1Form(QWidget* owner) : QWidget(owner), ui_(std::make_unique<Ui::THelp1Form>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  magnet_ = new TWindowMagnet(this, kMagnetRange);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &THelp1Form::SpeedButton2Click);
  new EscapeCloses(this, ui_->CloseButton);
  if (width() < kMinimumWidth) resize(kFallbackSize);
}

THelp1Form::~THelp1Form() = default;

void THelp1Form::SetBackgroundImage(const QImage& picture) {
  // A missing "Help.jpg" arrives as a null picture: no picture at all, so the
  // black of the window shows.
  background_ = SkinBackground();
  if (!picture.isNull()) background_.SetPicture(picture);
  update();
}

void THelp1Form::FormShow() {
  if (partner_) {
    for (const KeyRow& row : kKeyRows) {
      (ui_.get()->*row.label)->setText(partner_->ShortcutText(QString::fromLatin1(row.key)));
    }
    ui_->helpLabel->setText(partner_->ShortcutText(QStringLiteral("Help")) + QStringLiteral(" or ") +
                            partner_->ShortcutText(QStringLiteral("Help1")));
  }
  // The size is the design's; only the place is the operator's.
  TPropertyStorage::RestoreFormPosition(this, true);
}

void THelp1Form::FormHide() {
  if (ApplicationClosing || !partner_) return;
  partner_->CheckLibraryFocus();
}

void THelp1Form::FormCloseQuery(bool& canClose) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  canClose = true;
}

void THelp1Form::SpeedButton2Click() { close(); }

void THelp1Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The system's restore of a minimised window is no new showing.
  if (!event->spontaneous()) FormShow();
}

void THelp1Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimised window still counts as showing.
  if (!isVisible()) FormHide();
}

void THelp1Form::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  event->setAccepted(canClose);
}

void THelp1Form::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  background_.Paint(painter, size(), palette().window().color());
}
