// The input of the list control: presses, drags and flings, the arrow hover,
// the touch pan with its inertia, the wheel and the keys with type-to-find.
// Every move of the selection or the scroll position ends in Paint, which
// repaints at once, so no handler needs to run the event loop.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <climits>
#include <cmath>
#include <exception>

#include "controls/CoverCache.h"
#include "controls/CoverCacheLock.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListControl.h"
#include "controls/TQuivListItem.h"
#include "core/ProcessValues.h"
#include "platform/keys/KeyText.h"
#include "platform/log/Log.h"

namespace {

constexpr int kPressPaintInterval = 50;  // a fling must run smoothly whatever PaintInterval says
constexpr quint32 kTimeWindow = 400;     // ms a drag's speed is measured over
constexpr int kSpeedStep = 50;           // ms per unit of fling speed
constexpr int kMaxSpeed = 80;
constexpr int kHoverTicksBeforePaging = 5;
constexpr int kKeyTicksOfTyping = 4;
constexpr int kWheelNotch = 120;
constexpr quint32 kPanSpeedWindow = 100;   // ms of the finger's last points that give its lift speed
constexpr double kPanInertiaDecay = 0.85;  // per paint tick
constexpr double kPanInertiaStop = 0.5;    // pixels per tick

const QString kMouseDown = QStringLiteral("TQuivListControl: MouseDown");
const QString kMouseUp = QStringLiteral("TQuivListControl: MouseUp");

void logInput(bool touch) {
  Log::message(touch ? QStringLiteral("TQuivListControl: Touch") : QStringLiteral("TQuivListControl: Mouse"));
}

void logExit(const QString& method, int label) {
  Log::message(QStringLiteral("%1 %2").arg(method).arg(label));
}

// The fling speed after one paint tick: larger speeds fall faster.
int decayed(int v) {
  if (v > 0) return v - (v > 20 ? 3 : v >= 6 ? 2 : 1);
  if (v < 0) return v + (v < -20 ? 3 : v <= -6 ? 2 : 1);
  return 0;
}

bool isTouch(const QMouseEvent* event) {
  const QPointingDevice* device = event->pointingDevice();
  return device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

void TQuivListControl::InitInput() {
  setMouseTracking(true);  // the arrow hover follows moves without a press
  setAttribute(Qt::WA_AcceptTouchEvents);
}

// ---------------------------------------------------------------------------
// Press, drag and release

void TQuivListControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool touch, int x,
                                 int y) {
  TLibrary* library = tree_->GetCurrentLibrary();
  if (Updating || library == nullptr) return;
  Log::MethodScope scope(kMouseDown);
  logInput(touch);
  paintTimer_.setInterval(kPressPaintInterval);
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);

  // A shown cover only goes away: the release that follows drops it.
  if (!EnlargedCover.isNull()) {
    RequestedCoverSong = nullptr;
    return logExit(kMouseDown, 1);
  }
  const int rh = RowHeight();
  const int th = GetTopItemHeight();
  const int row = (y + library->ScrollPosition - th) / rh;
  if (row > library->Items.Count() - 1) return logExit(kMouseDown, 2);
  if (CoverPress(row, x, y)) return logExit(kMouseDown, 3);

  // A touch press tracks nothing: the pan scrolls instead.
  if (!touch) {
    TickBase = Now();
    SpeedX = SpeedY = 0;
    DragBaseX = DragLastX = x;
    DragBaseY = DragLastY = y;
  }
  library = tree_->GetCurrentLibrary();
  if (Updating || library == nullptr) return logExit(kMouseDown, 4);

  const int w = width();
  const int h = height();
  // Presses in the bottom band count only at its right end.
  if (y < th || (y > h - GetBottomItemHeight() && x < w - GetBottomItemRightWidth()))
    return logExit(kMouseDown, 5);

  // The arrow areas work whether or not the arrows are shown.
  const QImage& up = Picture(TSkinPiece::Up);
  if (!up.isNull()) {
    const int aw = ScaleX(up.width());
    const int ah = ScaleY(up.height());
    if (w - aw - 5 < x && x < w - 5 && th < y && y < th + ah) {
      ScrollUp();
      setFocus(Qt::MouseFocusReason);
      return logExit(kMouseDown, 6);
    }
  }
  const QImage& down = Picture(TSkinPiece::Down);
  if (!down.isNull()) {
    const int aw = ScaleX(down.width());
    const int ah = ScaleY(down.height());
    if (w - aw - 5 < x && x < w - 5 && h - ah < y && y < h) {
      ScrollDown();
      setFocus(Qt::MouseFocusReason);
      return logExit(kMouseDown, 7);
    }
  }
  if (GetTopItemLeftWidth() <= x && x <= w - GetTopItemRightWidth()) {
    library->SelectedRow = row;
    BringRowIntoView(row);
    tree_->Toggle(false, false);
    emit OnMouseDown(this, button, shift, x, y);
    return logExit(kMouseDown, 9);
  }
  logExit(kMouseDown, 8);
}

void TQuivListControl::BringRowIntoView(int row) {
  TLibrary* library = tree_->GetCurrentLibrary();
  const int rh = RowHeight();
  const int area = height() - GetTopItemHeight() - GetBottomItemHeight();
  int& s = library->ScrollPosition;
  if (s + area < (row + 1) * rh) {
    s = std::min((row + 1) * rh - area, (library->Items.Count() - 1) * rh);
  } else if (row * rh < s) {
    s = std::max(row * rh, 0);
  }
}

// A press on a row's cover asks for the enlarged cover of the first of the
// row's songs that has one, else of its last song.
bool TQuivListControl::CoverPress(int row, int x, int y) {
  TLibrary* library = tree_->GetCurrentLibrary();
  const int nlw = GetNormalItemLeftWidth();
  const int coverSize = GetCoverSize();
  if (!ShowCovers() || !(nlw < x && x < nlw + coverSize) || !(GetTopItemHeight() < y) ||
      !(y < height() - GetBottomItemHeight()) || CoverHandler == nullptr || row < 0) {
    return false;
  }
  const TQuivListItem* record = library->Items.Objects(row);
  if (record == nullptr || record->SubItems.Count() == 0) return false;
  const TQuivListSubItem* first = record->SubItems.Objects(0);
  if (first == nullptr) return false;

  TSongPtr found;
  {
    CoverCacheLock lock(*CoverHandler);
    const int edge = std::max(1, coverSize);
    for (int i = 0; i < first->Songs.size() && !found; ++i) {
      const TSongPtr& song = first->Songs[i];
      if (!song) continue;
      try {
        QImage bitmap(edge, edge, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(Qt::transparent);
        QPainter surface(&bitmap);
        const bool drawn = !CoverHandler->DrawCover(song, edge, surface, bitmap).isNull();
        if (drawn || song->CoverCached || i == first->Songs.size() - 1) found = song;
      } catch (const std::exception& error) {
        Log::error(QStringLiteral("Exception finding first cover: %1").arg(QString::fromUtf8(error.what())));
      }
    }
  }
  if (!found) return false;
  // The lock is free again: the toggle and the owner's handlers may take it.
  RequestedCoverSong = found;
  EnlargedCover = QImage();
  library->SelectedRow = row;
  tree_->Toggle(false, false);
  return true;
}

void TQuivListControl::MouseMove(Qt::KeyboardModifiers shift, bool touch, int x, int y) {
  TLibrary* library = tree_->GetCurrentLibrary();
  if (Updating || library == nullptr || touch || !EnlargedCover.isNull()) return;
  if (library->Items.Count() > VisibleRowCount) {
    if (DragLastY != -1) library->ScrollPosition += DragLastY - y;
    if (DragBaseX != -1 && DragBaseY != -1) {
      DragLastX = x;
      DragLastY = y;
      // The speed at the release is measured over the last window only, so a
      // slow, long drag does not end in a fast fling.
      const quint32 now = Now();
      if (quint32(now - TickBase) > kTimeWindow) {
        TickBase = now;
        DragBaseX = x;
        DragBaseY = y;
      }
    }
  }
  // The hover zones are 10 pixels narrower than the press zones.
  const int w = width();
  const QImage& upPicture = Picture(TSkinPiece::Up);
  const QImage& downPicture = Picture(TSkinPiece::Down);
  const int th = GetTopItemHeight();
  const bool up = !upPicture.isNull() && w - ScaleX(upPicture.width()) + 5 < x && x < w - 5 && th < y &&
                  y < th + ScaleY(upPicture.height());
  const bool down = !downPicture.isNull() && w - ScaleX(downPicture.width()) + 5 < x && x < w - 5 &&
                    height() - ScaleY(downPicture.height()) < y && y < height();
  if (up != UpHover) {
    UpHover = up;
    Paint();
  } else if (down != DownHover) {
    DownHover = down;
    Paint();
  }
  emit OnMouseMove(this, shift, x, y);
}

void TQuivListControl::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool touch, int x,
                               int y) {
  Log::MethodScope scope(kMouseUp);
  logInput(touch);
  HoverTicks = 0;
  SpeedX = SpeedY = 0;
  if (touch) UpHover = DownHover = false;
  TLibrary* library = tree_->GetCurrentLibrary();
  if (Updating || library == nullptr) {
    Paint();
    return logExit(kMouseUp, 1);
  }
  if (!EnlargedCover.isNull()) {
    if (!RequestedCoverSong) EnlargedCover = QImage();
  } else if (library->Items.Count() > VisibleRowCount && DragBaseY != -1 && DragLastY != -1 && !touch) {
    library->ScrollPosition -= y - DragLastY;
    const quint32 steps = quint32(Now() - TickBase) / quint32(kSpeedStep);
    if (steps >= 1) {
      const int n = int(std::min<quint32>(steps, INT_MAX));
      SpeedY = (DragLastY - DragBaseY) / n;
      SpeedX = (DragLastX - DragBaseX) / n;
    }
    // Only the stronger axis flings; a tie goes to the vertical.
    if (std::abs(SpeedX) > std::abs(SpeedY)) {
      SpeedY = 0;
    } else {
      SpeedX = 0;
    }
    SpeedX = std::clamp(SpeedX, -kMaxSpeed, kMaxSpeed);
    SpeedY = std::clamp(SpeedY, -kMaxSpeed, kMaxSpeed);
    Log::message(QStringLiteral("MouseSpeedX=%1, MouseSpeedY=%2").arg(SpeedX).arg(SpeedY));
  }
  DragBaseX = DragBaseY = DragLastX = DragLastY = -1;
  emit OnMouseUp(this, button, shift, x, y);
  Paint();
  logExit(kMouseUp, 2);
}

// ---------------------------------------------------------------------------
// Paint tick: the fling, the arrow hover and the pan's inertia

void TQuivListControl::PaintTimerFired() {
  PanInertiaStep();
  if (!Animate() || Updating) return;
  if (SpeedY != 0) return Fling();
  if (UpHover || DownHover) HoverTick();
  if (!background_.isNull() && isHidden()) setVisible(true);
}

void TQuivListControl::Fling() {
  SpeedY = decayed(SpeedY);
  if (TLibrary* library = tree_->GetCurrentLibrary()) library->ScrollPosition -= SpeedY;
  Paint();
}

void TQuivListControl::HoverTick() {
  const QPoint cursor = pointer_->Pointer();
  const QPoint topLeft = isWindow() ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
  const bool inside = topLeft.x() <= cursor.x() && cursor.x() <= topLeft.x() + width() &&
                      topLeft.y() <= cursor.y() && cursor.y() <= topLeft.y() + height();
  if (!inside) {
    UpHover = DownHover = false;
    HoverTicks = 0;
    Paint();
    return;
  }
  if (DragBaseY == -1) return;
  // Not reset by the paging: from the sixth tick on every tick pages.
  if (UpHover) {
    if (++HoverTicks > kHoverTicksBeforePaging) ScrollUp();
  } else if (DownHover) {
    if (++HoverTicks > kHoverTicksBeforePaging) ScrollDown();
  }
}

// ---------------------------------------------------------------------------
// Touch pan

void TQuivListControl::DoPan(PanPhase phase, QPoint location) {
  TLibrary* library = tree_->GetCurrentLibrary();
  if (library == nullptr || Updating) return;
  if (phase == PanPhase::Begin) {
    if (Log::detailedEnabled()) Log::detail(QStringLiteral("Pan begin: y=%1").arg(location.y()));
    PanLastPoint = location;
    return;
  }
  if (phase == PanPhase::End || location.y() == PanLastPoint.y()) return;
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("Pan begin: delta=%1").arg(location.y() - PanLastPoint.y()));
  int& s = library->ScrollPosition;
  s += PanLastPoint.y() - location.y();
  const int last = (library->Items.Count() - 1) * RowHeight();
  if (s > last) s = last;
  if (s < 0) s = 0;
  PanLastPoint = location;
  Paint();
}

void TQuivListControl::TouchEvent(QTouchEvent* event) {
  event->accept();
  const QList<QEventPoint>& points = event->points();
  if (points.size() != 1) return;  // only a single finger pans
  // From the global position: an event point made by hand carries no local one.
  const QPoint at = mapFromGlobal(points.first().globalPosition()).toPoint();
  const quint32 now = Now();
  const auto sample = [&] {
    if (panSampleCount_ == int(std::size(panSamples_))) {
      std::move(std::begin(panSamples_) + 1, std::end(panSamples_), std::begin(panSamples_));
      --panSampleCount_;
    }
    panSamples_[panSampleCount_++] = {now, at.y()};
  };
  // The press and release go through the mouse handlers, so the subclasses'
  // overrides see them as touches.
  const auto asMouse = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent mouse(type, QPointF(at), points.first().scenePosition(), points.first().globalPosition(),
                      Qt::LeftButton, buttons, event->modifiers(), event->pointingDevice());
    if (type == QEvent::MouseButtonPress) {
      mousePressEvent(&mouse);
    } else {
      mouseReleaseEvent(&mouse);
    }
  };
  switch (event->type()) {
    case QEvent::TouchBegin:
      panInertia_ = false;
      panSampleCount_ = 0;
      sample();
      DoPan(PanPhase::Begin, at);
      asMouse(QEvent::MouseButtonPress, Qt::LeftButton);
      break;
    case QEvent::TouchUpdate:
      sample();
      DoPan(PanPhase::Move, at);
      break;
    case QEvent::TouchEnd: {
      sample();
      DoPan(PanPhase::Move, at);
      DoPan(PanPhase::End, at);
      // The lift speed from the finger's last points.
      int first = panSampleCount_ - 1;
      while (first > 0 && quint32(now - panSamples_[first - 1].time) <= kPanSpeedWindow) --first;
      const quint32 span = now - panSamples_[first].time;
      panVelocity_ = span > 0 ? double(at.y() - panSamples_[first].y) / double(span) : 0.0;
      panY_ = at.y();
      panPoint_ = at;
      panInertia_ = std::abs(panVelocity_ * paintTimer_.interval()) >= kPanInertiaStop;
      asMouse(QEvent::MouseButtonRelease, Qt::NoButton);
      break;
    }
    case QEvent::TouchCancel:
      panInertia_ = false;
      DoPan(PanPhase::End, at);
      break;
    default:
      break;
  }
}

void TQuivListControl::PanInertiaStep() {
  if (!panInertia_) return;
  TLibrary* library = tree_->GetCurrentLibrary();
  if (library == nullptr) {
    panInertia_ = false;
    return;
  }
  const double step = panVelocity_ * paintTimer_.interval();
  if (std::abs(step) < kPanInertiaStop) {
    panInertia_ = false;
    return;
  }
  const int before = library->ScrollPosition;
  panY_ += step;
  panPoint_.setY(int(std::lround(panY_)));
  DoPan(PanPhase::Move, panPoint_);
  panVelocity_ *= kPanInertiaDecay;
  // At an end of the list there is nothing left to spend the speed on.
  if (library->ScrollPosition == before && panPoint_.y() != PanLastPoint.y()) panInertia_ = false;
}

// ---------------------------------------------------------------------------
// Wheel and page moves

bool TQuivListControl::DoMouseWheel(Qt::KeyboardModifiers, int wheelDelta) {
  TLibrary* library = tree_->GetCurrentLibrary();
  if (Updating || library == nullptr) return false;
  const int n = library->Items.Count();
  const int v = VisibleRowCount;
  const int rh = RowHeight();
  int& sel = library->SelectedRow;
  int& s = library->ScrollPosition;
  if (wheelDelta > 0) {
    if (sel - v > 0) {
      sel -= v;
      if (n >= v) s -= v * rh;
    } else {
      sel = 0;
      s = 0;
    }
    s = std::max(s, 0);
  } else if (n > sel + v) {
    sel += v;
    if (n >= v) s += v * rh;
  } else {
    sel = n - 1;
    if (n >= v) s = (n - 1) * rh;
  }
  Paint();
  toggleTimer_.start();
  return true;
}

void TQuivListControl::ScrollUp() {
  TLibrary* library = tree_->GetCurrentLibrary();
  if (library == nullptr) return;
  const int v = VisibleRowCount;
  const int rh = RowHeight();
  int& sel = library->SelectedRow;
  int& s = library->ScrollPosition;
  sel = sel - v > 0 ? sel - v : 0;
  const int top = s / rh;
  s = top - v > 0 ? s - v * rh : 0;
  Paint();
  if (!ShowSubItems()) toggleTimer_.start();
}

void TQuivListControl::ScrollDown() {
  TLibrary* library = tree_->GetCurrentLibrary();
  if (library == nullptr) return;
  const int n = library->Items.Count();
  const int v = VisibleRowCount;
  const int rh = RowHeight();
  int& sel = library->SelectedRow;
  int& s = library->ScrollPosition;
  sel = n > sel + v ? sel + v : n - 1;
  const int top = s / rh;
  s = n - v > top + v ? s + v * rh : (n - v) * rh;
  s = std::max(s, 0);
  Paint();
  if (!ShowSubItems()) toggleTimer_.start();
}

// ---------------------------------------------------------------------------
// Selection moves

// The browse tree moves the selection with the margin rows kept above and
// below it, and chooses or waits for the toggle timer.
void TQuivListControl::MoveUp(bool byKey) { tree_->MoveUp(byKey); }

void TQuivListControl::MoveDown(bool byKey) { tree_->MoveDown(byKey); }

// ---------------------------------------------------------------------------
// Keys

void TQuivListControl::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  TLibrary* library = tree_->GetCurrentLibrary();
  if (Updating || library == nullptr || key == 0) {
    // Nothing here to use the key on; the window's keys still work.
    if (key != 0) emit OnKeyDown(this, key, shift);
    return;
  }
  // The browser, volume and media-track keys belong to the owner.
  if (KeyText::IsPassThroughKey(key)) {
    emit OnKeyDown(this, key, shift);
    return;
  }
  const Qt::KeyboardModifiers modifiers = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const QString text = KeyText::ShortCutText(key, modifiers);
  int out = 0;
  if (text.isEmpty()) {
    out = key;
  } else if (text == ShortCutDown) {
    MoveDown(true);
  } else if (text == ShortCutUp) {
    MoveUp(true);
  } else if (text == ShortCutPageUp) {
    ScrollUp();
  } else if (text == ShortCutPageDown) {
    ScrollDown();
  } else if (text == ShortCutSelect) {
    tree_->Toggle(true, false);
  } else if (text == QLatin1String("Ctrl+Home")) {
    library->ScrollPosition = 0;
    library->SelectedRow = 0;
    Paint();
    if (!ShowSubItems()) toggleTimer_.start();
  } else if (text == QLatin1String("Ctrl+End")) {
    const int n = library->Items.Count();
    library->ScrollPosition = (n - VisibleRowCount + 1) * RowHeight();
    library->SelectedRow = n - 1;
    Paint();
    if (!ShowSubItems()) toggleTimer_.start();
  } else if (modifiers == Qt::NoModifier && (text.size() == 1 || text == QLatin1String("Space"))) {
    TypeToFind(text);
  } else {
    out = key;
  }
  key = out;
  emit OnKeyDown(this, key, shift);
}

void TQuivListControl::TypeToFind(const QString& text) {
  TLibrary* library = tree_->GetCurrentLibrary();
  FindText += text == QLatin1String("Space") ? QStringLiteral(" ") : text;
  tree_->CollapseAll(library);
  const int rh = RowHeight();
  const int n = library->Items.Count();
  const int start = FindText.size() == 1 ? 0 : std::max(0, library->ScrollPosition / rh);
  const QString wanted = FindText.toUpper();
  for (int i = start; i < n; ++i) {
    const TQuivListItem* row = library->Items.Objects(i);
    if (row == nullptr) continue;
    QString name = row->Name;
    if (Grouped() && row->SubItems.Count() > 0) {
      const TQuivListSubItem* first = row->SubItems.Objects(0);
      if (first != nullptr) name = first->Various ? kVariousArtists : first->Name;
    }
    if (name.toUpper().startsWith(wanted)) {
      library->ScrollPosition = i * rh;
      library->SelectedRow = i;
      break;
    }
  }
  Paint();
  KeyTicks = 0;
  keyTimer_.start();
}

void TQuivListControl::KeyTimerFired() {
  // Typing ends, and the found row opens, on the fifth tick after the last key.
  if (KeyTicks != kKeyTicksOfTyping) {
    ++KeyTicks;
    return;
  }
  KeyTicks = 0;
  FindText.clear();
  keyTimer_.stop();
  tree_->Toggle(false, true);
}

// ---------------------------------------------------------------------------
// Widget events

void TQuivListControl::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  MouseDown(event->button(), event->modifiers(), isTouch(event), at.x(), at.y());
}

void TQuivListControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  MouseMove(event->modifiers(), isTouch(event), at.x(), at.y());
}

void TQuivListControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  MouseUp(event->button(), event->modifiers(), isTouch(event), at.x(), at.y());
}

void TQuivListControl::wheelEvent(QWheelEvent* event) {
  // Sideways scrolling moves nothing.
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  // One page per notch; touchpads' smaller steps add up to notches.
  if ((delta > 0) != (wheelRemainder_ > 0)) wheelRemainder_ = 0;
  wheelRemainder_ += delta;
  while (std::abs(wheelRemainder_) >= kWheelNotch) {
    const int notch = wheelRemainder_ > 0 ? kWheelNotch : -kWheelNotch;
    wheelRemainder_ -= notch;
    DoMouseWheel(event->modifiers(), notch);
  }
  event->accept();
}

void TQuivListControl::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  KeyDown(key, event->modifiers());
  // A key the list did not use goes on to the window.
  event->setAccepted(key == 0);
}

void TQuivListControl::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  Paint();
}

void TQuivListControl::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  Paint();
}

bool TQuivListControl::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      TouchEvent(static_cast<QTouchEvent*>(event));
      return true;
    default:
      return QWidget::event(event);
  }
}
