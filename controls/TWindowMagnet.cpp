/*
 * Drags a window by its client area and holds it to the edges of its screen. The event filter
 * turns a left press, the moves and the release into a drag, with dragging_ and grabOffset_ as its
 * state, and passes each wanted frame through SnapPosition before moving the window.
 */
#include "controls/TWindowMagnet.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

TWindowMagnet::TWindowMagnet(QWidget* window, int snapRange)
    : QObject(window), window_(window), range_(snapRange) {
  window->installEventFilter(this);
}

QPoint TWindowMagnet::SnapPosition(const QRect& frame, const QRect& screen, int range) {
  QPoint position = frame.topLeft();
  auto near = [range](int a, int b) { return std::abs(a - b) <= range; };
  if (near(frame.left(), screen.left())) {
    position.setX(screen.left());
  } else if (near(frame.right(), screen.right())) {
    // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a 400 wide
    // frame goes to 1520 and ends at 1919.
    position.setX(screen.right() - frame.width() + 1);
  }
  if (near(frame.top(), screen.top())) {
    position.setY(screen.top());
  } else if (near(frame.bottom(), screen.bottom())) {
    position.setY(screen.bottom() - frame.height() + 1);
  }
  return position;
}

bool TWindowMagnet::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      dragging_ = true;
      grabOffset_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove: {
      if (!dragging_) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      QRect frame = window_->frameGeometry();
      // Reckoned from the pointer, not from where the window stands: a snapped window comes loose
      // once the pointer has gone further than range_.
      frame.moveTopLeft(mouse->globalPosition().toPoint() - grabOffset_);
      const QScreen* screen = window_->screen();
      window_->move(screen ? SnapPosition(frame, screen->availableGeometry(), range_) : frame.topLeft());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!dragging_) break;
      dragging_ = false;
      return true;
    default:
      break;
  }
  return false;
}
