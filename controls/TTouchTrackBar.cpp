#include "controls/TTouchTrackBar.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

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
  // A little under the slider's own text, which grows with the window on a large screen.
  QFont font = painter.font();
  font.setPixelSize(std::max(11, QFontInfo(this->font()).pixelSize() - 1));
  painter.setFont(font);
  const int textWidth = painter.fontMetrics().horizontalAdvance(text) + 6;
  const int textHeight = std::max(16, painter.fontMetrics().height() + 2);
  const QRect box(handle.center().x() - textWidth / 2, handle.center().y() - textHeight / 2, textWidth,
                  textHeight);
  // A light plate with dark figures reads on any skin's page colour.
  painter.fillRect(box, QColor(240, 240, 240));
  painter.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
  painter.drawText(box, Qt::AlignCenter, text);
}
