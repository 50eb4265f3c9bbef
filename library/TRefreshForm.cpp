#include "library/TRefreshForm.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "controls/TImagePanel.h"
#include "core/Translator.h"
#include "library/FormTexts.h"
#include "ui_TRefreshForm.h"

namespace {

constexpr Qt::WindowFlags kTopLevelFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

// A record with a green label, the panel's sign that songs are being worked on.
QImage DiscPicture(int side) {
  QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(side / 2.0, side / 2.0);
  const qreal radius = side / 2.0 - 3;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 44, 48));
  painter.drawEllipse(centre, radius, radius);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(70, 76, 84), 1));
  for (qreal groove = radius - 3; groove > radius * 0.45; groove -= 3)
    painter.drawEllipse(centre, groove, groove);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(86, 156, 84));
  painter.drawEllipse(centre, radius * 0.35, radius * 0.35);
  painter.setBrush(Qt::black);
  painter.drawEllipse(centre, 2.0, 2.0);
  return picture;
}

}  // namespace

TRefreshForm::TRefreshForm(QWidget* owner)
    : QWidget(owner, kTopLevelFlags), ui_(std::make_unique<Ui::TRefreshForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("RefreshForm"));
  setFixedSize(kWidth, kHeight);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  ui_->ImagePanel1->SetColor(Qt::black);
  ui_->ImagePanel3->SetColor(Qt::black);
  ui_->ImagePanel3->SetPicture(DiscPicture(kHeight));
  defaultTitle_ = ui_->titleLabel->text();
  // The title, the file and the count change as the operation goes; only these two are fixed captions.
  captions_ = std::make_unique<FormTexts>(this, QList<QWidget*>{ui_->Label2, ui_->cancelButton});
  connect(ui_->cancelButton, &QPushButton::clicked, this, &TRefreshForm::cancelButtonClick);
}

TRefreshForm::~TRefreshForm() = default;

void TRefreshForm::FormShow() {
  count_ = 0;
  cancelled_ = false;
  repaint();
}

void TRefreshForm::SetTitle(const QString& text) {
  titleSet_ = true;
  ui_->titleLabel->setText(text);
  // The operation runs on the GUI thread between these calls: an update would wait for its end.
  ui_->titleLabel->repaint();
}

void TRefreshForm::FileDone(const QString& fileName) {
  ++count_;
  ui_->FileLabel->setText(fileName);
  ui_->FilesLabel->setText(QString::number(count_));
  ui_->FileLabel->repaint();
  ui_->FilesLabel->repaint();
}

void TRefreshForm::ShowCentered(QWidget* form) {
  setParent(form, Qt::Widget);
  show();
  raise();
  // Integer halves as the window's own arithmetic: a window smaller than the panel gives negative places.
  move((form->width() - kWidth) / 2, (form->height() - kHeight) / 2);
}

void TRefreshForm::Close() {
  hide();
  // The factory deletes the panel; the window it was shown over must not take it along when it goes.
  setParent(nullptr, kTopLevelFlags);
}

void TRefreshForm::cancelButtonClick() {
  cancelled_ = true;
  emit CancelRequested();
}

void TRefreshForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window brought back from the task bar shows its children again: that is no new operation.
  if (event->spontaneous()) return;
  captions_->Translate();
  if (!titleSet_) ui_->titleLabel->setText(::Translate(objectName(), defaultTitle_));
  FormShow();
}
