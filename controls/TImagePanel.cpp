#include "controls/TImagePanel.h"

#include <QMouseEvent>
#include <QPainter>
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
  update();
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
  QSize target(w, h);
  if (!stretch_) {
    const int side = std::min(w, h);
    target = QSize(side, side);
    offset_ = h < w ? QPoint((w - h) / 2, 0) : QPoint(0, (h - w) / 2);
  }
  if (target.isEmpty()) {
    scaled_ = QImage();
    return;
  }
  scaled_ = picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TImagePanel::paintEvent(QPaintEvent* /*event*/) {
  // A fitted picture's copy is the centred square, so that is what a kept copy
  // is compared with; otherwise the panel itself.
  const int side = std::min(width(), height());
  const QSize wanted = picture_.isNull() || stretch_ ? size() : QSize(side, side);
  if (scaled_.isNull() || scaled_.size() != wanted) BuildScaledCopy();
  if (scaled_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(offset_, scaled_);
}
