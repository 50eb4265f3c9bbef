/*
 * Scrolls one line of text by moving its x position a step at each timer tick and repainting.
 * Setting the text or the font inside a window measures it into textWidth_ and textY_, which Tick
 * and paintEvent then use as they stand. Both tell short texts from long ones by the same test,
 * and the jump in Tick has to land where the paint last drew the second copy, so the two must be
 * changed together. The ground is filled or scaled once into background_ and only copied
 * afterwards.
 */
#include "controls/TMyMarquee.h"

#include <QFontMetrics>
#include <QPainter>
#include <exception>

#include "platform/log/Log.h"

namespace {

// The timer's pace until the owner sets Interval.
constexpr int kFirstIntervalMs = 30;

}  // namespace

TMyMarquee::TMyMarquee(QWidget* parent) : QWidget(parent), font_(QStringLiteral("Tahoma")) {
  font_.setBold(true);
  setGeometry(10, 10, 200, 30);
  scrollText_ = QStringLiteral("The Qorvane");
  timer_.setInterval(kFirstIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TMyMarquee::Tick);
}

TMyMarquee::~TMyMarquee() = default;

int TMyMarquee::StartX(int controlWidth, int textWidth) {
  return textWidth < controlWidth ? (controlWidth - textWidth) / 2 : kLongTextStart;
}

void TMyMarquee::SetFont(const QFont& value) {
  font_ = value;
  // The width changes with the font as well, and the wrap-around needs it right.
  if (parentWidget()) MeasureText();
  update();
}

void TMyMarquee::SetFontColor(const QColor& value) {
  fontColor_ = value;
  update();
}

void TMyMarquee::SetBackgroundColor(const QColor& value) {
  backgroundColor_ = value;
  update();
}

void TMyMarquee::SetBorderColor(const QColor& value) {
  borderColor_ = value;
  update();
}

void TMyMarquee::SetAnimate(bool value) {
  animate_ = value;
  // Setting the same text again measures it and puts it back at its first place before the timer
  // runs.
  SetScrollText(scrollText_);
  if (animate_) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void TMyMarquee::SetInterval(int value) {
  interval_ = value;
  timer_.setInterval(value);
}

void TMyMarquee::SetScrollText(const QString& value) {
  // left() builds a new string before the assignment, so SetAnimate can pass scrollText_ itself.
  scrollText_ = value.left(kMaxTextLength);
  // Only a marquee inside a window is measured: owners set the text after placing it.
  if (parentWidget()) {
    MeasureText();
    textX_ = StartX(width(), textWidth_);
  }
  update();
}

void TMyMarquee::SetPicture(const QImage& value) {
  picture_ = value.copy();
  // The size is unchanged, so only a null ground makes the next paint build it from the new
  // picture.
  background_ = QImage();
  update();
}

QFont TMyMarquee::DrawnFont() const { return font_.resolve(font()); }

void TMyMarquee::MeasureText() {
  try {
    const QFontMetrics metrics(DrawnFont());
    textWidth_ = metrics.horizontalAdvance(scrollText_);
    // This is the top of the line, not the baseline: a line of 20 in a height of 30 gives 5, and
    // the paint adds the ascent.
    textY_ = (height() - metrics.height()) / 2;
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("MyMarquee: measuring the text failed: %1").arg(QString::fromUtf8(e.what())));
  }
}

void TMyMarquee::Tick() {
  if (!animate_) return;
  try {
    const int w = textWidth_;
    // With width 200, a text of 50 and speed 1, the paint at x -50 drew the second copy at 150;
    // the text itself jumps to 150 here, so the eye sees no break.
    if (w < width() - kLongTextGap) {
      // A short text comes back in from the right edge as its last pixel leaves on the left.
      if (textX_ <= -w) textX_ = width() - w;
    } else if (textX_ <= -w) {
      // A long text's copy, kLongTextGap behind it, is then where the text itself starts.
      textX_ = kLongTextGap;
    }
    textX_ -= speed_;
    update();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("MyMarquee: a scrolling step failed: %1").arg(QString::fromUtf8(e.what())));
  }
}

void TMyMarquee::BuildBackground() {
  if (picture_.isNull()) {
    background_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    background_.fill(palette().color(QPalette::Window));
  } else {
    background_ = picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                      .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
}

void TMyMarquee::paintEvent(QPaintEvent* /*event*/) {
  if (!parentWidget() || width() <= 0 || height() <= 0) return;
  if (background_.isNull() || background_.size() != size()) BuildBackground();
  QPainter painter(this);
  painter.drawImage(0, 0, background_);
  const QFont drawn = DrawnFont();
  painter.setFont(drawn);
  painter.setPen(fontColor_);
  const int baseline = textY_ + QFontMetrics(drawn).ascent();
  painter.drawText(textX_, baseline, scrollText_);
  const int w = textWidth_;
  if (w >= width() - kLongTextGap) {
    // The free room right of the text. With width 200, a text of 150 and x -60 it is 110, and the
    // copy goes to 200 - 110 + 100 = 190, which is 100 behind the text's end.
    const int gap = width() - textX_ - w;
    if (gap > kLongTextGap) painter.drawText(width() - gap + kLongTextGap, baseline, scrollText_);
  } else if (textX_ < 0) {
    // At x -10 in a width of 200 the copy starts at 190, showing on the right the 10 pixels that
    // left on the left.
    painter.drawText(width() + textX_, baseline, scrollText_);
  }
}
