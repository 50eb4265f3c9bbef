#include "controls/TImagePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

TImagePanel::TImagePanel(QWidget* parent) : QWidget(parent) {}

TImagePanel::~TImagePanel() = default;

void TImagePanel::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick();
}

void TImagePanel::SetPicture(const QImage& value) {
  picture_ = value;
  DropScaledCopy();
}

void TImagePanel::SetAutoSize(bool value) {
  autoSize_ = value;
  DropScaledCopy();
}

void TImagePanel::SetStretch(bool value) {
  stretch_ = value;
  DropScaledCopy();
}

void TImagePanel::SetColor(const QColor& value) {
  color_ = value;
  DropScaledCopy();
}

void TImagePanel::DropScaledCopy() {
  scaled_ = QImage();
  ahead_.Forget();
  update();
  ScaleAheadSoon();
}

void TImagePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A copy made ahead for another size is passed over as the paint takes it.
  ScaleAheadSoon();
}

void TImagePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ScaleAheadSoon();
}

QSize TImagePanel::WantedSize() const {
  const int side = std::min(width(), height());
  return picture_.isNull() || stretch_ ? size() : QSize(side, side);
}

// A panel hidden by hand waits for its show; one whose window was not shown yet (the
// start-up's) is made ahead of its first paint.
bool TImagePanel::HiddenOnPurpose() const {
  return isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void TImagePanel::ScaleAheadSoon() {
  if (aheadDue_ || picture_.isNull() || autoSize_ || HiddenOnPurpose()) return;
  aheadDue_ = true;
  QTimer::singleShot(0, this, &TImagePanel::ScaleAhead);
}

void TImagePanel::ScaleAhead() {
  aheadDue_ = false;
  // A panel that resizes to its picture is scaled as it paints.
  if (picture_.isNull() || autoSize_ || HiddenOnPurpose()) return;
  const QSize wanted = WantedSize();
  if (wanted.isEmpty() || (!scaled_.isNull() && scaled_.size() == wanted)) return;
  ahead_.Start(picture_, wanted);
}

void TImagePanel::BuildScaledCopy() {
  ++builds_;
  offset_ = QPoint(0, 0);
  if (picture_.isNull()) {
    scaled_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    scaled_.fill(color_);
    return;
  }
  if (autoSize_) resize(picture_.size());
  const int w = width(), h = height();
  const QSize target = WantedSize();
  if (!stretch_) offset_ = h < w ? QPoint((w - h) / 2, 0) : QPoint(0, (h - w) / 2);
  if (target.isEmpty()) {
    scaled_ = QImage();
    return;
  }
  std::optional<QImage> madeAhead = autoSize_ ? std::nullopt : ahead_.Take(target);
  if (madeAhead) ++takenAhead_;
  scaled_ = madeAhead ? std::move(*madeAhead) : ScaledPictureAhead::Scaled(picture_, target);
}

void TImagePanel::paintEvent(QPaintEvent* /*event*/) {
  // A fitted picture's copy is the centred square, so that is what a kept copy
  // is compared with; otherwise the panel itself.
  if (scaled_.isNull() || scaled_.size() != WantedSize()) BuildScaledCopy();
  if (scaled_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(offset_, scaled_);
}
