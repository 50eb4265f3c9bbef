#include "controls/TTouchTrackBar.h"

#include <cmath>

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

TTouchTrackBar::TTouchTrackBar(QWidget* parent) : QSlider(parent) {}

void TTouchTrackBar::SetShowValues(bool on) {
  if (showValues_ == on) return;
  showValues_ = on;
  update();
}

int TTouchTrackBar::NearestStep(int position) const {
  const int step = singleStep();
  if (step <= 1) return position;
  const int snapped = int(std::lround(double(position) / step)) * step;
  return snapped >= minimum() && snapped <= maximum() ? snapped : position;
}

QString TTouchTrackBar::ValueText() const { return showValues_ ? QString::number(value()) : QString(); }

void TTouchTrackBar::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  const QString text = ValueText();
  if (text.isEmpty()) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // On the handle itself, where the finger is looking.
  QPainter painter(this);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  const int textWidth = painter.fontMetrics().horizontalAdvance(text) + 6;
  const QRect box(handle.center().x() - textWidth / 2, handle.center().y() - 8, textWidth, 16);
  // A light plate with dark figures reads on any skin's page colour.
  painter.fillRect(box, QColor(240, 240, 240));
  painter.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
  painter.drawText(box, Qt::AlignCenter, text);
}
