/*
 * Remembers the window's frame corner at a background press and compares it at the release.
 */
#include "controls/BackgroundClick.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

bool BackgroundClick::Completes(const QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    QWidget* under = window_.childAt(static_cast<const QMouseEvent*>(event)->position().toPoint());
    if (!under || qobject_cast<QLabel*>(under)) {
      pressedAt_ = window_.frameGeometry().topLeft();
    } else {
      pressedAt_.reset();
    }
    return false;
  }
  if (event->type() != QEvent::MouseButtonRelease) return false;
  // An empty pressedAt_ equals no point, so a release without a background press gives false.
  const bool click = pressedAt_ == window_.frameGeometry().topLeft();
  pressedAt_.reset();
  return click;
}
