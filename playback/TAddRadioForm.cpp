/*
 * Runs a modal question on a reusable, frameless window that paints its own background. Ask fills
 * the edits, waits in exec and copies the texts back only on acceptance. The buttons all end in
 * done, which saves the window position that showEvent restores next time. The two link labels are
 * served by an event filter.
 */
#include "playback/TAddRadioForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "platform/desktop/OpenWebPage.h"
#include "platform/log/Log.h"
#include "ui_TAddRadioForm.h"

namespace {

constexpr int kAddRadioWidth = 390;
constexpr int kAddRadioHeight = 290;

// A calm dark blue fading to near black, inside a thin light frame.
QImage addRadioBackground() {
  QImage picture(kAddRadioWidth, kAddRadioHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  QLinearGradient shade(0, 0, 0, kAddRadioHeight);
  shade.setColorAt(0.0, QColor(0x24, 0x32, 0x44));
  shade.setColorAt(1.0, QColor(0x0a, 0x0e, 0x14));
  painter.fillRect(picture.rect(), shade);
  painter.setPen(QColor(0x6a, 0x80, 0x98));
  // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height. For
  // 390 by 290 the lines would fall at x = 390 and y = 290, outside the picture; the adjustment
  // puts them at 389 and 289.
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return picture;
}

}  // namespace

TAddRadioForm::TAddRadioForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TAddRadioForm>()),
      background_(addRadioBackground()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("AddRadioForm"));
  // The background is painted unscaled from the top left corner, so the window must keep exactly
  // the picture's size.
  setFixedSize(kAddRadioWidth, kAddRadioHeight);
  connect(ui_->SpeedButton1, &QPushButton::clicked, this, &TAddRadioForm::SpeedButton1Click);
  connect(ui_->SpeedButton2, &QPushButton::clicked, this, &TAddRadioForm::SpeedButton2Click);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TAddRadioForm::SpeedButton2Click);
  ui_->SpeedButton1->setDefault(true);
  ui_->shoutcastLink->installEventFilter(this);
  ui_->xiphLink->installEventFilter(this);
}

TAddRadioForm::~TAddRadioForm() = default;

bool TAddRadioForm::Ask(QString& station, QString& genre) {
  // The form is reused, so the edits are overwritten here; otherwise texts from a cancelled
  // question would show again.
  ui_->titleEdit->setText(station);
  ui_->genreEdit->setText(genre);
  // Closing: the answer of Cancel.
  if (!MayAskNow(objectName() + QStringLiteral(": ") + ui_->stationLabel->text())) return false;
  if (exec() != QDialog::Accepted) return false;
  station = ui_->titleEdit->text();
  genre = ui_->genreEdit->text();
  return true;
}

void TAddRadioForm::SpeedButton1Click() { done(QDialog::Accepted); }

void TAddRadioForm::SpeedButton2Click() { done(QDialog::Rejected); }

void TAddRadioForm::showEvent(QShowEvent* event) {
  if (TPropertyStorage::Instance()) TPropertyStorage::RestoreFormPosition(this, true);
  ui_->titleEdit->setFocus();
  QDialog::showEvent(event);
}

void TAddRadioForm::done(int result) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  // Saved for OK and Cancel alike, before the base class hides the window.
  if (TPropertyStorage::Instance()) TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}

void TAddRadioForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, background_);
}

bool TAddRadioForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui_->shoutcastLink && watched != ui_->xiphLink) return QDialog::eventFilter(watched, event);
  const auto* link = static_cast<QLabel*>(watched);
  // False passes the event on to the label, so painting and hovering work as usual.
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  // The press is taken too, so it does not start dragging the window.
  if (event->type() == QEvent::MouseButtonRelease && link->rect().contains(mouse->position().toPoint())) {
    OpenWebPage(QUrl(link->property("url").toString()));
  }
  return true;
}
