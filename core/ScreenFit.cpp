#include "core/ScreenFit.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect ScreenFit::AreaAt(QPoint point, const QWidget* widget) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (!screen && widget) screen = widget->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QRect ScreenFit::Inside(QRect window, const QRect& area) {
  if (area.isEmpty()) return window;
  window.setWidth(std::min(window.width(), area.width()));
  window.setHeight(std::min(window.height(), area.height()));
  window.moveLeft(std::clamp(window.left(), area.left(), area.right() + 1 - window.width()));
  window.moveTop(std::clamp(window.top(), area.top(), area.bottom() + 1 - window.height()));
  return window;
}

namespace {
// The start of a span of length along one axis of [low, high): after the point when
// that fits, else before it, else as near as the edges allow.
int spanStart(int point, int length, int low, int high) {
  if (point + length <= high) return point;
  if (point - length >= low) return point - length;
  return std::max(low, high - length);
}
}  // namespace

QPoint ScreenFit::MenuAt(QPoint point, QSize size, const QRect& area) {
  if (area.isEmpty()) return point;
  return {spanStart(point.x(), size.width(), area.left(), area.right() + 1),
          spanStart(point.y(), size.height(), area.top(), area.bottom() + 1)};
}

void ScreenFit::Popup(QMenu& menu, QPoint point) {
  menu.popup(MenuAt(point, menu.sizeHint(), AreaAt(point, &menu)));
}
