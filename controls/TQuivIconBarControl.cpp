/*
 * Shows a row or column of icons on a dock along one edge of the parent, with reflections, and
 * magnifies the icon under the pointer. CalcBarSize derives the bar's geometry and drops the
 * cached pictures; the next paint composes them again, and later paints copy the finished bar and
 * add only the magnified icon. Strip is the one source of the slot positions, for drawing as for
 * hit testing. Moves set hoverIcon_, an index into icons_ or -1, and a press clicks that icon. One
 * timer ends hovers the pointer has left and times how long a touched icon stays magnified.
 */
#include "controls/TQuivIconBarControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTransform>
#include <algorithm>
#include <exception>

#include "controls/IconReflection.h"
#include "core/DrawingHelpers.h"
#include "platform/log/Log.h"

namespace {

constexpr int kIconBarTimerMs = 500;
const QColor kMissingIcon(255, 0, 0, 200);
constexpr int kMissingIconPen = 3;
// The free bar has no edge to lay its strip along; its strip is this square.
constexpr int kFreeStripSize = 100;

void DrawMissingIcon(QPainter& graphics, const QRect& square) {
  QPen pen(kMissingIcon);
  pen.setWidth(kMissingIconPen);
  graphics.setPen(pen);
  graphics.setBrush(Qt::NoBrush);
  graphics.drawRect(square);
}

// A touch can also arrive as a mouse event that the system or Qt made from it, so the event's
// source is asked as well as the device.
bool IsTouch(const QMouseEvent* event) {
  const QPointingDevice* device = event->pointingDevice();
  if (device && device->type() == QInputDevice::DeviceType::TouchScreen) return true;
  return event->source() == Qt::MouseEventSynthesizedBySystem ||
         event->source() == Qt::MouseEventSynthesizedByQt;
}

}  // namespace

TQuivIconBarControl::TQuivIconBarControl(QWidget* parent)
    : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  resize(50, 50);
  timer_.setInterval(kIconBarTimerMs);
  connect(&timer_, &QTimer::timeout, this, [this] { PaintTimerFired(); });
  // PaintTimerFired stops the timer itself once there is neither a hover to watch nor a touch to
  // time.
  timer_.start();
}

TQuivIconBarControl::~TQuivIconBarControl() = default;

// The scale is only stored. It is used when the dock picture is composed, so a change shows once
// that picture is built again.
void TQuivIconBarControl::SetScaleFactor(float x, float y) {
  scaleX_ = x;
  scaleY_ = y;
}

void TQuivIconBarControl::SetBackgroundImage(const QImage& image) {
  background_ = image;
  // Only the two pictures that contain the ground are dropped. The icon strip and its reflection
  // are transparent around the icons and stay valid on a new ground.
  caches_[int(TIconBarCache::DockPicture)] = QImage();
  caches_[int(TIconBarCache::BarPicture)] = QImage();
  if (image.isNull()) hide();
  update();
}

void TQuivIconBarControl::SetQuivIconList(std::vector<QuivIcon> list) {
  // Size, caches and hover still belong to the old list after this; CalcBarSize, also reached
  // through SetPlacement and SetPosition, brings them in line.
  icons_ = std::move(list);
  update();
}

void TQuivIconBarControl::SetDock(std::unique_ptr<QuivDock> dock) {
  dock_ = std::move(dock);
  update();
}

void TQuivIconBarControl::SetBorder(bool value) {
  border_ = value;
  update();
}

void TQuivIconBarControl::SetPlacement(TPlacement value) {
  placement_ = value;
  CalcBarSize();
}

void TQuivIconBarControl::SetPosition(int value) {
  position_ = value;
  CalcBarSize();
}

QFont TQuivIconBarControl::CaptionFont() const {
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(iconSize_ > 32 ? 12 : 10);
  return font;
}

int TQuivIconBarControl::VisibleCount() const {
  return int(std::count_if(icons_.begin(), icons_.end(), [](const QuivIcon& icon) { return icon.Visible; }));
}

// The free bar counts as horizontal.
bool TQuivIconBarControl::Horizontal() const {
  return placement_ != TPlacement::pLeft && placement_ != TPlacement::pRight;
}

// Without a dock that has its corners nothing changes, not even the caches. Otherwise the hover
// and every cached picture go, since both depend on the sizes worked out here.
void TQuivIconBarControl::CalcBarSize() {
  if (!dock_ || !dock_->HasCorners()) return;
  const int n = VisibleCount();
  hoverIcon_ = -1;
  DropCaches();
  const int s = iconSize_, l = iconSizeLarge_, g = kIconGap;
  // The bar's depth is this plus the large icon size: icons of 48 growing to 80 give 26 and a
  // depth of 106.
  reflectionSize_ = s / 2 + 2;
  const int r = reflectionSize_;
  const QSize parentSize = parentWidget() ? parentWidget()->size() : QSize(0, 0);
  const int pw = parentSize.width(), ph = parentSize.height();
  // Zero centres the bar, a positive position counts from the near end and a negative one from the
  // far end. For a bar of 300 in a parent of 1000, 0 gives 350, 20 gives 20 and -10 gives 690.
  const auto along = [this](int parentLength, int length) {
    if (position_ == 0) return (parentLength - length) / 2;
    return position_ < 0 ? parentLength + position_ - length : position_;
  };

  QRect bar = geometry();
  switch (placement_) {
    case TPlacement::pTop:
    case TPlacement::pBottom: {
      const bool top = placement_ == TPlacement::pTop;
      const QImage& end1 = top ? dock_->DockTopLeft : dock_->DockBottomLeft;
      const QImage& end2 = top ? dock_->DockTopRight : dock_->DockBottomRight;
      const int h = r + l;
      // Half of each end piece lies outside the slots. With ends 40 wide, five visible icons of 48
      // and a gap of 4, this is 20 + 260 + 20 = 300.
      const int w = end1.width() / 2 + (s + g) * n + end2.width() / 2;
      bar = QRect(along(pw, w), top ? 0 : ph - h, w, h);
      break;
    }
    case TPlacement::pLeft:
    case TPlacement::pRight: {
      const int h = (s + g) * n + s;
      const int w = r + l;
      bar = QRect(placement_ == TPlacement::pLeft ? 0 : pw - w, along(ph, h), w, h);
      break;
    }
    case TPlacement::pNone:
      // Only the size is set; the bar stays where its owner put it.
      bar.setSize(QSize((s + g) * n + s, r + l));
      break;
  }
  setGeometry(bar);
  update();
}

// Gives the offset of the first slot along the bar, the rectangle of the small icons and the place
// of their reflection. It relies on reflectionSize_ and the widget's size, so CalcBarSize has to
// have run for the current placement.
TQuivIconBarControl::StripGeometry TQuivIconBarControl::Strip() const {
  const int w = width(), h = height(), s = iconSize_, r = reflectionSize_;
  const QuivDock empty;
  const QuivDock& dock = dock_ ? *dock_ : empty;
  switch (placement_) {
    case TPlacement::pTop:
      // With icons of 48 and a reflection size of 26 the icons start at y 26 and the reflection
      // picture at -22, so its first 22 rows fall outside the bar.
      return {dock.DockTopLeft.width() / 2, QRect(0, r, w, s), QPoint(0, r - s)};
    case TPlacement::pBottom:
      // In a bar 106 high with icons of 48 and a reflection size of 26, the icons take y 32 to 79
      // and the reflection starts at 80. The magnified icon, 80 high from y 0, stands on the same
      // line.
      return {dock.DockBottomLeft.width() / 2, QRect(0, h - r - s, w, s), QPoint(0, h - r)};
    case TPlacement::pLeft:
      return {dock.DockLeftTop.height() / 2, QRect(r, 0, s, h), QPoint(r - s, 0)};
    case TPlacement::pRight:
      return {dock.DockRightTop.height() / 2, QRect(w - r - s, 0, s, h), QPoint(w - r, 0)};
    case TPlacement::pNone:
      break;
  }
  return {s / 2, QRect(0, 0, kFreeStripSize, kFreeStripSize), QPoint(0, 0)};
}

// The result counts visible icons only and is no index into icons_; VisibleEntry turns it into
// one. It is -1 beside the icon band and over the half end pieces.
int TQuivIconBarControl::SlotAt(int x, int y) const {
  // The slots are where the strip draws its icons, so a finger hits the icon it sees.
  const StripGeometry geometry = Strip();
  const int s = iconSize_;
  const bool horizontal = Horizontal();
  const QRect band(geometry.strip.topLeft(), horizontal ? QSize(width(), s) : QSize(s, height()));
  if (!band.contains(x, y)) return -1;
  const int position = horizontal ? x : y;
  const int extent = horizontal ? width() : height();
  if (position <= geometry.start || position >= extent - geometry.start) return -1;
  // A gap belongs to the slot before it. With start 20, icons of 48 and a gap of 4, slot 2 covers
  // 124 to 175, so 130 and 175 both give 2.
  const int slot = (position - geometry.start) / (s + kIconGap);
  if (slot < 0 || slot >= int(icons_.size())) return -1;
  return slot;
}

int TQuivIconBarControl::VisibleEntry(int slot) const {
  if (slot < 0) return -1;
  int seen = -1;
  for (int i = 0; i < int(icons_.size()); ++i) {
    // The count moves only on visible entries: for visible, hidden, visible, slot 1 gives entry 2.
    if (icons_[i].Visible && ++seen == slot) return i;
  }
  return -1;
}

void TQuivIconBarControl::SetHover(int index) {
  if (index == hoverIcon_) return;
  hoverIcon_ = index;
  update();
  // Leaving the bar may bring no further move, so the timer has to watch the pointer as long as an
  // icon is hovered.
  if (hoverIcon_ != -1) wakeTimer();
}

void TQuivIconBarControl::wakeTimer() {
  if (!handTicks_ && !timer_.isActive()) timer_.start();
}

// From here on wakeTimer no longer starts the timer, so the caller has to call PaintTimerFired for
// hovers and touches to end.
void TQuivIconBarControl::TickByHand() {
  handTicks_ = true;
  timer_.stop();
}

void TQuivIconBarControl::MouseMove(int x, int y) {
  // Fewer than two ticks since a touch means the touched icon is still being shown, and moves must
  // not take the hover from it.
  if (!dock_ || dock_->DockTopLeft.isNull() || touchTicks_ < 2) return;
  try {
    SetHover(VisibleEntry(SlotAt(x, y)));
  } catch (const std::exception&) {
    // A hover that cannot be worked out leaves the bar as it was.
  }
}

void TQuivIconBarControl::MouseDown(Qt::MouseButton button, bool touch, int /*x*/, int /*y*/) {
  Log::enterMethod(QStringLiteral("TQuivIconBarControl: MouseDown"));
  if (!dock_) {
    Log::leaveMethod(QStringLiteral("TQuivIconBarControl: MouseDown 1"));
    return;
  }
  Log::message(touch ? QStringLiteral("TQuivIconBarControl: Touch")
                     : QStringLiteral("TQuivIconBarControl: Mouse"));
  // The list may have been replaced since the hover was set, so the index is checked against the
  // present one.
  if (hoverIcon_ >= 0 && hoverIcon_ < int(icons_.size()) && button == Qt::LeftButton) {
    // The click is reported on the press, not the release, and before the hover is cleared, while
    // hoverIcon_ still names the icon.
    if (clicks_) clicks_->IconClicked(this, hoverIcon_);
    if (touch) {
      // A finger gives no hover beforehand, so the icon stays magnified until the second tick from
      // now. The timer may already be running, which makes that about 500 to 1000 ms. A mouse
      // click ends the magnifying at once.
      touchTicks_ = 0;
      wakeTimer();
    } else {
      hoverIcon_ = -1;
    }
    update();
  }
  Log::leaveMethod(QStringLiteral("TQuivIconBarControl: MouseDown 2"));
}

void TQuivIconBarControl::MouseUp(Qt::MouseButton button, bool touch, int /*x*/, int /*y*/) {
  Log::enterMethod(QStringLiteral("TQuivIconBarControl: MouseUp"));
  if (!dock_) {
    Log::leaveMethod(QStringLiteral("TQuivIconBarControl: MouseUp 1"));
    return;
  }
  Log::message(touch ? QStringLiteral("TQuivIconBarControl: Touch")
                     : QStringLiteral("TQuivIconBarControl: Mouse"));
  // Moves with the button held can hover an icon again after the press cleared it, and the release
  // clears that. A touched icon is left to the timer.
  if (hoverIcon_ != -1 && button == Qt::LeftButton && !touch) {
    hoverIcon_ = -1;
    update();
  }
  Log::leaveMethod(QStringLiteral("TQuivIconBarControl: MouseUp 2"));
}

void TQuivIconBarControl::PaintTimerFired() {
  if (hoverIcon_ != -1) {
    const QPoint p = pointer_->Pointer();
    // The pointer is compared in the parent's coordinates, which geometry() uses.
    const QRect bar = geometry();
    if (p.x() < bar.x() || p.x() > bar.x() + bar.width() || p.y() < bar.y() ||
        p.y() > bar.y() + bar.height()) {
      hoverIcon_ = -1;
      update();
    }
  }
  // Equality matters: the count runs on past 2 while a mouse hovers, and a test for 2 or more
  // would end that hover at each tick.
  if (++touchTicks_ == 2) {
    hoverIcon_ = -1;
    update();
  }
  // No hover to watch and no touch to time: the next hover or touch starts the timer again.
  if (hoverIcon_ == -1 && touchTicks_ >= 2) timer_.stop();
}

void TQuivIconBarControl::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TQuivIconBarControl::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // A finger may land without a move before it: find the icon under it first.
  MouseMove(p.x(), p.y());
  MouseDown(event->button(), IsTouch(event), p.x(), p.y());
}

void TQuivIconBarControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseUp(event->button(), IsTouch(event), p.x(), p.y());
}

void TQuivIconBarControl::DropCaches() {
  for (QImage& cache : caches_) cache = QImage();
}

void TQuivIconBarControl::Store(TIconBarCache which, const QImage& picture) {
  // Pictures are composed into the caches through here, so compositions_ counts the builds of
  // each; dropping one is not counted.
  caches_[int(which)] = picture;
  ++compositions_[int(which)];
}

// Composes two pictures: the ground with the dock, and the same with the icons on it. The first is
// kept free of icons because DrawMouseOverIcon wipes a small icon with it. PaintDock dereferences
// dock_, so a dock must be set.
void TQuivIconBarControl::BuildPictures() {
  const int w = width(), h = height();
  QImage dock = NewTransparentPicture(w, h);
  {
    QPainter graphics(&dock);
    SetSmoothDrawing(graphics);
    // The slice of the design-size ground behind the bar. It depends on where the bar lies, so a
    // moved bar needs its pictures built anew; CalcBarSize drops them as it places the bar.
    const QRect source(int(float(x()) / scaleX_), int(float(y()) / scaleY_), int(float(w) / scaleX_),
                       int(float(h) / scaleY_));
    graphics.drawImage(QRect(0, 0, w, h), background_, source);
    PaintDock(graphics);
  }
  Store(TIconBarCache::DockPicture, dock);
  QImage bar = dock.copy();
  {
    QPainter graphics(&bar);
    SetSmoothDrawing(graphics);
    PaintIcons(graphics);
  }
  Store(TIconBarCache::BarPicture, bar);
}

void TQuivIconBarControl::PaintDock(QPainter& graphics) const {
  const int w = width(), h = height();
  // Three pieces along the edge at natural size; the centre is tiled and one
  // more centre piece always meets the far end.
  const auto row = [&](const QImage& first, const QImage& centre, const QImage& last, int y) {
    if (first.isNull() || centre.isNull() || last.isNull()) return;
    graphics.drawImage(0, y, first);
    if (first.width() + last.width() < w && centre.width() > 0) {
      // With w 300, ends of 40 and a centre of 30, k is 7 and the tiles cover 40 to 249. The extra
      // piece at 230 overlaps the last tile and closes the rest up to 260, where the far end
      // starts.
      const int k = (w - first.width() - last.width()) / centre.width();
      for (int i = 0; i < k; ++i) graphics.drawImage(first.width() + centre.width() * i, y, centre);
      graphics.drawImage(w - last.width() - centre.width(), y, centre);
    }
    graphics.drawImage(w - last.width(), y, last);
  };
  const auto column = [&](const QImage& first, const QImage& centre, const QImage& last, int x) {
    if (first.isNull() || centre.isNull() || last.isNull()) return;
    graphics.drawImage(x, 0, first);
    if (first.height() + last.height() < h && centre.height() > 0) {
      const int k = (h - first.height() - last.height()) / centre.height();
      for (int i = 0; i < k; ++i) graphics.drawImage(x, first.height() + centre.height() * i, centre);
      graphics.drawImage(x, h - last.height() - centre.height(), centre);
    }
    graphics.drawImage(x, h - last.height(), last);
  };
  const QuivDock& d = *dock_;
  switch (placement_) {
    case TPlacement::pTop:
      row(d.DockTopLeft, d.DockTopCenter, d.DockTopRight, 0);
      break;
    case TPlacement::pBottom:
      // The left piece's height places all three, so they line up at the bottom edge only when
      // equally high.
      row(d.DockBottomLeft, d.DockBottomCenter, d.DockBottomRight, h - d.DockBottomLeft.height());
      break;
    case TPlacement::pLeft:
      column(d.DockLeftTop, d.DockLeftCenter, d.DockLeftBottom, 0);
      break;
    case TPlacement::pRight:
      column(d.DockRightTop, d.DockRightCenter, d.DockRightBottom, w - d.DockRightTop.width());
      break;
    case TPlacement::pNone:
      break;
  }
}

void TQuivIconBarControl::PaintIcons(QPainter& graphics) {
  const StripGeometry geometry = Strip();
  // Strip and reflection are stored together, so testing one is enough. Both outlast a change of
  // the ground.
  if (Cache(TIconBarCache::IconStrip).isNull()) {
    const int s = iconSize_;
    const bool horizontal = Horizontal();
    QImage strip = NewTransparentPicture(geometry.strip.width(), geometry.strip.height());
    {
      QPainter stripGraphics(&strip);
      SetSmoothDrawing(stripGraphics);
      int offset = geometry.start;
      for (const QuivIcon& icon : icons_) {
        // A hidden icon takes no slot, which is how SlotAt and VisibleEntry count as well.
        if (!icon.Visible) continue;
        const QRect square = horizontal ? QRect(offset, 0, s, s) : QRect(0, offset, s, s);
        if (icon.Image.isNull()) {
          DrawMissingIcon(stripGraphics, square);
        } else {
          stripGraphics.drawImage(square, icon.Image);
        }
        offset += s + kIconGap;
      }
    }
    Store(TIconBarCache::IconStrip, strip);
    Store(TIconBarCache::StripReflection, IconReflection(strip, placement_, reflectionSize_));
  }
  graphics.drawImage(geometry.reflectionAt, Cache(TIconBarCache::StripReflection));
  graphics.drawImage(geometry.strip.topLeft(), Cache(TIconBarCache::IconStrip));
}

QImage TQuivIconBarControl::CaptionLabel(const QString& caption) const {
  const QFont font = CaptionFont();
  const QRectF measured = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignCenter, caption);
  const int lw = int(measured.width() + 10), lh = int(measured.height() + 4);
  QImage label = NewTransparentPicture(lw, lh);
  {
    QPainter graphics(&label);
    SetSmoothDrawing(graphics);
    DrawRoundRect(graphics, QBrush(QColor(0, 0, 0, 130)), 1, QRect(0, 0, lw, lh), qRgba(0, 0, 0, 240), 5);
    graphics.setFont(font);
    graphics.setPen(QColor(255, 255, 255, 255));
    graphics.drawText(QRect(0, 0, lw, lh), Qt::AlignCenter, caption);
  }
  // At the side edges the caption runs along the bar, upwards on the left and downwards on the
  // right. The turned picture has its width and height swapped.
  if (placement_ == TPlacement::pLeft) return label.transformed(QTransform().rotate(270));
  if (placement_ == TPlacement::pRight) return label.transformed(QTransform().rotate(90));
  return label;
}

void TQuivIconBarControl::DrawMouseOverIcon(QPainter& graphics) {
  if (hoverIcon_ < 0 || hoverIcon_ >= int(icons_.size())) return;
  int v = -1;
  // Counts the visible icons up to the hovered one, which gives its slot; this is VisibleEntry the
  // other way round.
  for (int i = 0; i <= hoverIcon_; ++i) v += icons_[i].Visible ? 1 : 0;
  const int w = width(), h = height(), s = iconSize_, l = iconSizeLarge_, r = reflectionSize_;
  const int slot = Strip().start + (s + kIconGap) * v;
  // Centres the large icon on its slot: for a slot at 124 and sizes 48 and 80 it starts at 108,
  // and both have their middle at 148.
  const int c = slot - (l - s) / 2;

  QRect erase;
  QPoint iconAt, reflectionAt, labelAt;
  const QuivIcon& icon = icons_[hoverIcon_];
  const QImage label = CaptionLabel(icon.Caption);
  // lw is the caption's length and lh its thickness whichever way it is turned: a label of 60x18
  // turned to 18x60 still gives 60 and 18.
  const int lw =
      placement_ == TPlacement::pLeft || placement_ == TPlacement::pRight ? label.height() : label.width();
  const int lh =
      placement_ == TPlacement::pLeft || placement_ == TPlacement::pRight ? label.width() : label.height();
  switch (placement_) {
    case TPlacement::pTop:
      erase = QRect(slot, 0, s, h), iconAt = QPoint(c, r), reflectionAt = QPoint(c, r - l);
      labelAt = QPoint(w / 2 - lw / 2, 1);
      break;
    case TPlacement::pBottom:
      erase = QRect(slot, 0, s, h), iconAt = QPoint(c, 0), reflectionAt = QPoint(c, l);
      labelAt = QPoint(w / 2 - lw / 2, h - lh - 1);
      break;
    case TPlacement::pLeft:
      erase = QRect(0, slot, w, s), iconAt = QPoint(r, c), reflectionAt = QPoint(r - l, c);
      labelAt = QPoint(3, h / 2 - lw / 2);
      break;
    case TPlacement::pRight:
      erase = QRect(0, slot, w, s), iconAt = QPoint(0, c), reflectionAt = QPoint(l, c);
      labelAt = QPoint(w - lh - 1, h / 2 - lw / 2);
      break;
    case TPlacement::pNone:
      erase = QRect(0, 0, (s + kIconGap) * v, h);
      break;
  }

  // Copying the icon-free dock picture over this slot alone removes the small icon and its
  // reflection, which would otherwise show around and through the large one.
  graphics.setClipRect(erase);
  graphics.drawImage(0, 0, Cache(TIconBarCache::DockPicture));
  // The large icon is wider than its slot and would be cut off if the clip stayed on.
  graphics.setClipping(false);

  if (icon.Image.isNull()) {
    DrawMissingIcon(graphics, QRect(iconAt, QSize(l, l)));
  } else {
    QImage large = NewTransparentPicture(l, l);
    {
      QPainter largeGraphics(&large);
      SetSmoothDrawing(largeGraphics);
      // Scaled from the icon's own picture rather than the strip, whose copy is already reduced to
      // the small size.
      largeGraphics.drawImage(QRect(0, 0, l, l), icon.Image);
    }
    graphics.drawImage(reflectionAt, IconReflection(large, placement_, r));
    graphics.drawImage(iconAt, large);
  }
  graphics.drawImage(labelAt, label);
  ++magnifiedCompositions_;
}

void TQuivIconBarControl::paintEvent(QPaintEvent* /*event*/) {
  // A null dock picture is the sign that something was dropped. Without a ground or a dock nothing
  // is composed, and the paint ends at the next check.
  if (!background_.isNull() && dock_ && Cache(TIconBarCache::DockPicture).isNull()) BuildPictures();
  if (Cache(TIconBarCache::BarPicture).isNull() || !dock_) return;
  QImage picture = NewTransparentPicture(width(), height());
  {
    QPainter graphics(&picture);
    SetSmoothDrawing(graphics);
    // The hover is drawn on a fresh picture, so the cached bar stays unmagnified and moving to
    // another icon composes nothing but that icon.
    graphics.drawImage(0, 0, Cache(TIconBarCache::BarPicture));
    DrawMouseOverIcon(graphics);
  }
  QPainter window(this);
  BlitBitmapToDC(0, 0, width(), height(), picture, window);
}
