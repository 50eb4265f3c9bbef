/*
 * Paints text through a cached image. Setters, resizes and font changes only empty the cache and
 * ask for a repaint; the next paint, or a direct call to Picture, composes it again from the
 * current size, font and colours. Pointer handling is separate: a press is remembered until the
 * release, which decides whether the two make a click.
 */
#include "controls/TGradientLabel.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TGradientLabel::TGradientLabel(QWidget* parent) : QWidget(parent) {
  // Moves without a pressed button count too.
  setMouseTracking(true);
}

TGradientLabel::~TGradientLabel() = default;

void TGradientLabel::setText(const QString& value) {
  if (value == text_) return;
  text_ = value;
  DropPicture();
}

void TGradientLabel::setWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  DropPicture();
}

void TGradientLabel::SetColors(const QColor& top, const QColor& bottom) {
  top_ = top;
  bottom_ = bottom;
  DropPicture();
}

const QImage& TGradientLabel::Picture() {
  // A null image is the only mark of a stale cache, so whatever changes the look has to go through
  // DropPicture.
  if (picture_.isNull()) ComposePicture();
  return picture_;
}

void TGradientLabel::DropPicture() {
  picture_ = QImage();
  update();
}

void TGradientLabel::ComposePicture() {
  // A zero-sized image would be null and be composed again at each call; a label 0 by 30 therefore
  // gets an image 1 by 30.
  picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  picture_.fill(Qt::transparent);
  if (text_.isEmpty()) return;
  QPainter painter(&picture_);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font());
  const int flags = Qt::AlignCenter | (wordWrap_ ? Qt::TextWordWrap : 0);
  const QRect area = rect();
  // The colour runs over the text itself, so a short text shows the whole range.
  const QRect bounds = painter.boundingRect(area, flags, text_).intersected(area);
  // Text 20 pixels high from y 40 runs from 40 to 59. Text one pixel high has equal top and
  // bottom, so the end moves down by one to keep the gradient a real length.
  QLinearGradient gradient(0, bounds.top(), 0, std::max(bounds.bottom(), bounds.top() + 1));
  gradient.setColorAt(0, top_);
  gradient.setColorAt(1, bottom_);
  painter.setPen(QPen(QBrush(gradient), 0));
  painter.drawText(area, flags, text_);
}

void TGradientLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture());
}

void TGradientLabel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  DropPicture();
}

void TGradientLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) DropPicture();
}

void TGradientLabel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseMove(event->modifiers(), at.x(), at.y());
  QWidget::mouseMoveEvent(event);
}

void TGradientLabel::mousePressEvent(QMouseEvent* event) {
  // Pressing another button clears the flag, so a left press followed by a right press gives no
  // click.
  pressed_ = event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(event);
}

void TGradientLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QWidget::mouseReleaseEvent(event);
  // Last: a click may close or hide the window that holds the label.
  if (click) emit Click();
}
