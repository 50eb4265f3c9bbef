#include "core/ScreenFit.h"

#include <QGuiApplication>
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
