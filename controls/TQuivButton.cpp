/*
 * Draws a button from faces rendered beforehand and turns mouse input into hover, press and click.
 * SetScaleFactor renders the faces and so fixes the button's size; SetBackgroundImage then cuts
 * the ground out of the window's picture by that size, the position and the scale, so it has to
 * run after them and again when one changes. Input only sets hovering_ and pressed_ and asks for a
 * repaint, and CurrentFace picks the face from these flags. A timer ends a hover whose last move
 * was never reported.
 */
#include "controls/TQuivButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/DrawingHelpers.h"

namespace {

constexpr int kButtonTimerMs = 500;
// Hover starts only this many pixels inside the edge.
constexpr int kHoverMargin = 5;

}  // namespace

TQuivButton::TQuivButton(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves arrive only while a mouse button is held, and no hover would start.
  setMouseTracking(true);
  timer_.setInterval(kButtonTimerMs);
  connect(&timer_, &QTimer::timeout, this, [this] { PaintTimerFired(); });
  // The tick only watches a hover: it runs while there is one.
}

TQuivButton::~TQuivButton() = default;

void TQuivButton::SetScaleFactor(float x, float y) {
  // All faces go first, so one whose picture was taken away does not survive at the old scale.
  for (QImage& face : faces_) face = QImage();
  scaleX_ = x;
  scaleY_ = y;
  for (int i = 0; i < kButtonFaceCount; ++i) {
    // Title and FontSize are read only as a face is rendered, so a change to them shows after the
    // next SetScaleFactor.
    if (!pictures_[i].isNull()) faces_[i] = CreateCachedBitmap(pictures_[i]);
  }
  update();
}

QImage TQuivButton::CreateCachedBitmap(const QImage& picture) {
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  const qreal pixels = qreal(FontSize) * qreal(scaleX_);
  // A font size has to be above zero, so with a zero FontSize or scale the font keeps its default
  // size.
  if (pixels > 0) font.setPointSizeF(pixels * kPointsPerPixel);

  const qreal sw = qreal(picture.width()) * qreal(scaleX_);
  const qreal sh = qreal(picture.height()) * qreal(scaleY_);
  // An empty caption measures nothing, so its box has no height.
  const QRectF measured =
      Title.isEmpty() ? QRectF() : QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignCenter, Title);
  const qreal tw = measured.width(), th = measured.height();

  // A 40x30 picture at scale 1.5 is 60x45; with a caption measuring 80x18 the face is 90 wide and
  // 63 high, the picture starts at x 15 and the caption box at y 45.
  const int w = int(std::max(tw + 10, sw));
  const int h = int(th + sh);
  resize(w, h);

  QImage face = NewTransparentPicture(w, h);
  QPainter graphics(&face);
  SetSmoothDrawing(graphics);
  const int pictureX = w > sw ? int((w - sw) / 2) : 0;
  graphics.drawImage(QRect(pictureX, 0, int(sw), int(sh)), picture);
  if (int(th) > 0) {
    DrawRoundRect(graphics, QBrush(QColor(0, 0, 0, 130)), 1, QRect(0, int(sh), w, int(th)),
                  qRgba(0, 0, 0, 240), 5);
    graphics.setFont(font);
    graphics.setPen(QColor(255, 255, 255, 255));
    graphics.drawText(QRectF(0, sh, w, th), Qt::AlignCenter, Title);
  }
  return face;
}

void TQuivButton::SetBackgroundImage(const QImage& image) {
  background_ = QImage();
  if (image.isNull()) {
    hide();
    return;
  }
  const int w = width(), h = height();
  background_ = NewTransparentPicture(w, h);
  {
    QPainter graphics(&background_);
    SetSmoothDrawing(graphics);
    // The button's place taken back to design size: at (300, 150), 90x60 and scale 1.5, the slice
    // is (200, 100), 60x40.
    const QRect source(int(float(x()) / scaleX_), int(float(y()) / scaleY_), int(float(w) / scaleX_),
                       int(float(h) / scaleY_));
    graphics.drawImage(QRect(0, 0, w, h), image, source);
  }
  show();
  update();
}

// A state without a face falls through to the next one, so a disabled button lacking its picture
// can still show the pressed, hover or normal face. The result points into faces_ and is not the
// caller's to delete.
const QImage* TQuivButton::CurrentFace() const {
  const auto present = [this](TButtonFace which) { return !faces_[int(which)].isNull(); };
  if (!isEnabled() && present(TButtonFace::Disabled)) return &faces_[int(TButtonFace::Disabled)];
  if (pressed_ && present(TButtonFace::Pressed)) return &faces_[int(TButtonFace::Pressed)];
  if (hovering_ && present(TButtonFace::Hover)) return &faces_[int(TButtonFace::Hover)];
  if (present(TButtonFace::Normal)) return &faces_[int(TButtonFace::Normal)];
  return nullptr;
}

void TQuivButton::paintEvent(QPaintEvent* /*event*/) {
  QImage picture = NewTransparentPicture(width(), height());
  {
    QPainter graphics(&picture);
    SetSmoothDrawing(graphics);
    if (!background_.isNull()) graphics.drawImage(0, 0, background_);
    if (const QImage* face = CurrentFace()) graphics.drawImage(0, 0, *face);
  }
  QPainter window(this);
  BlitBitmapToDC(0, 0, width(), height(), picture, window);
}

void TQuivButton::MouseMove(int x, int y) {
  // Both bounds are exclusive: in a width of 60, x counts from 6 to 54.
  const bool inside =
      x > kHoverMargin && x < width() - kHoverMargin && y > kHoverMargin && y < height() - kHoverMargin;
  if (inside == hovering_) return;
  hovering_ = inside;
  if (!hovering_)
    timer_.stop();
  else if (!timer_.isActive())
    timer_.start();
  update();
}

void TQuivButton::MouseDown() {
  pressed_ = true;
  // Repaint now so the pressed face shows while the button is held.
  update();
}

void TQuivButton::MouseUp() {
  pressed_ = false;
  update();
}

void TQuivButton::PaintTimerFired() {
  if (!hovering_) {
    timer_.stop();
    return;
  }
  const QPoint p = pointer_->Pointer();
  // geometry() is in the parent's coordinates, so the pointer source has to report in those too.
  // The margin is not applied here; only leaving the whole button ends the hover.
  const QRect button = geometry();
  if (p.x() < button.x() || p.x() > button.x() + button.width() || p.y() < button.y() ||
      p.y() > button.y() + button.height()) {
    hovering_ = false;
    timer_.stop();
    update();
  }
}

void TQuivButton::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseMove(p.x(), p.y());
}

void TQuivButton::mousePressEvent(QMouseEvent* /*event*/) { MouseDown(); }

void TQuivButton::mouseReleaseEvent(QMouseEvent* event) {
  // The press ends before the signal, so a slot of OnClick already finds Pressed() false.
  MouseUp();
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick(this);
}

// The base class would treat the double click as another press; here it sets no pressed face. The
// release that follows still emits OnClick, so a double click gives OnClick, OnDblClick, OnClick.
void TQuivButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit OnDblClick(this);
}
