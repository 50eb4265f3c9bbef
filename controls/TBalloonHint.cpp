/*
 * Places, shapes and paints a frameless window whose arrow points at a spot on the screen. Showing
 * it measures the texts, picks the arrow's corner, moves the window and cuts it to its outline.
 * The arrow's corner and the window's size drive both the mask and the painting, so both must be
 * settled before the outline is built. The timer and a click end in the same close, which hides
 * the window but keeps its texts.
 */
#include "controls/TBalloonHint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "core/ScreenFit.h"

namespace {
constexpr int kArrowHeight = 16;
// With half the arrow's base 8 wide, the base runs from 16 to 32 off the side, clear of the
// rounded corner.
constexpr int kArrowInset = 24;  // from the balloon's side to the arrow's tip
constexpr int kPadding = 10;
constexpr int kRadius = 8;

bool arrowOnTop(TBalloonHint::Arrow arrow) {
  return arrow == TBalloonHint::Arrow::TopLeft || arrow == TBalloonHint::Arrow::TopRight;
}
bool arrowOnRight(TBalloonHint::Arrow arrow) {
  return arrow == TBalloonHint::Arrow::TopRight || arrow == TBalloonHint::Arrow::BottomRight;
}
}  // namespace

TBalloonHint::TBalloonHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Hint"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &TBalloonHint::CloseHintBalloons);
}

void TBalloonHint::ShowTextHintBalloon(Kind kind, const QString& title, const QString& text, int bestWidth,
                                       int left, int top, QWidget* anchor, Arrow arrow) {
  // Stops the timer of the balloon before: with a duration of 0 no new one is started, and the old
  // one would close this balloon early.
  CloseHintBalloons();
  kind_ = kind;
  title_ = title;
  text_ = text;
  anchor_ = anchor;
  arrow_ = arrow;
  // The window is top-level even with a parent, so its place is reckoned in global coordinates.
  tip_ = anchor ? anchor->mapToGlobal(QPoint(left, top)) : QPoint(left, top);

  QFont bold = font();
  bold.setBold(true);
  // Never below 58, so the arrow's inset fits on either side and the text width stays positive.
  const int width = qMax(bestWidth, 2 * kArrowInset + kPadding);
  const int textWidth = width - 2 * kPadding;
  // Measured in bold, as it is painted; the height of 10000 leaves the width alone to decide the
  // wrapping.
  const QRect titleBox =
      QFontMetrics(bold).boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, title);
  const QRect textBox = fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text);
  const int height = kArrowHeight + 3 * kPadding + titleBox.height() + textBox.height();
  resize(width, height);
  const QRect area = ScreenFit::AreaAt(tip_, anchor ? anchor : parentWidget());
  arrow_ = FittingArrow(arrow, QSize(width, height), area);
  const int x = arrowOnRight(arrow_) ? tip_.x() - width + kArrowInset : tip_.x() - kArrowInset;
  const int y = arrowOnTop(arrow_) ? tip_.y() : tip_.y() - height;
  // A tip so near a corner that neither side fits: the balloon still stays on the screen.
  move(ScreenFit::Inside(QRect(x, y, width, height), area).topLeft());
  // A mask rather than a translucent window: without a compositor the corners would show black.
  setMask(QRegion(Shape().toFillPolygon().toPolygon()));
  show();
  raise();
  // A duration of 0 or less leaves the balloon open until it is clicked or closed by a call.
  if (duration_ > 0) hideTimer_.start(duration_);
}

// The asked arrow, turned to the other side where the balloon would cross the
// screen's edge and the other side has room.
TBalloonHint::Arrow TBalloonHint::FittingArrow(Arrow arrow, QSize size, const QRect& area) const {
  if (area.isEmpty()) return arrow;
  bool top = arrowOnTop(arrow);
  bool right = arrowOnRight(arrow);
  // QRect's bottom() is the last row inside, hence the + 1: on an area 1080 high, a tip at 1000
  // has room below for a height of 80, not 81.
  const bool roomBelow = tip_.y() + size.height() <= area.bottom() + 1;
  const bool roomAbove = tip_.y() - size.height() >= area.top();
  // A turn needs room on the other side, so the next line cannot undo it; with room on neither
  // side the asked arrow stays.
  if (top && !roomBelow && roomAbove) top = false;
  if (!top && !roomAbove && roomBelow) top = true;
  const bool roomRightward = tip_.x() - kArrowInset + size.width() <= area.right() + 1;
  const bool roomLeftward = tip_.x() + kArrowInset - size.width() >= area.left();
  if (!right && !roomRightward && roomLeftward) right = true;
  if (right && !roomLeftward && roomRightward) right = false;
  if (top) return right ? Arrow::TopRight : Arrow::TopLeft;
  return right ? Arrow::BottomRight : Arrow::BottomLeft;
}

void TBalloonHint::CloseHintBalloons() {
  hideTimer_.stop();
  hide();
}

QRect TBalloonHint::BodyRect() const {
  return arrowOnTop(arrow_) ? rect().adjusted(0, kArrowHeight, -1, -1)
                            : rect().adjusted(0, 0, -1, -kArrowHeight - 1);
}

QPainterPath TBalloonHint::Shape() const {
  const QRect body = BodyRect();
  QPainterPath shape;
  shape.addRoundedRect(body, kRadius, kRadius);
  const int tipX = arrowOnRight(arrow_) ? width() - kArrowInset : kArrowInset;
  QPainterPath arrow;
  if (arrowOnTop(arrow_)) {
    arrow.moveTo(tipX, 0);
    // The base lies a little inside the body, so that uniting the two gives one outline without a
    // line between them.
    arrow.lineTo(tipX - kArrowHeight / 2, body.top() + 1);
    arrow.lineTo(tipX + kArrowHeight / 2, body.top() + 1);
  } else {
    arrow.moveTo(tipX, height() - 1);
    arrow.lineTo(tipX - kArrowHeight / 2, body.bottom() - 1);
    arrow.lineTo(tipX + kArrowHeight / 2, body.bottom() - 1);
  }
  arrow.closeSubpath();
  return shape.united(arrow);
}

void TBalloonHint::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect body = BodyRect();
  const QPainterPath shape = Shape();
  const QColor edge = kind_ == Kind::Error ? QColor(200, 30, 30) : QColor(40, 90, 170);
  painter.setPen(QPen(edge, 2));
  painter.setBrush(QColor(255, 255, 225));
  painter.drawPath(shape);

  QFont bold = font();
  bold.setBold(true);
  const QRect inner = body.adjusted(kPadding, kPadding, -kPadding, -kPadding);
  painter.setPen(edge);
  painter.setFont(bold);
  // Receives the space the wrapped title really took; the text starts one padding below it.
  QRect titleBox;
  painter.drawText(inner, Qt::TextWordWrap, title_, &titleBox);
  painter.setPen(Qt::black);
  painter.setFont(font());
  painter.drawText(inner.adjusted(0, titleBox.height() + kPadding, 0, 0), Qt::TextWordWrap, text_);
}

void TBalloonHint::mousePressEvent(QMouseEvent*) { CloseHintBalloons(); }
