/*
 * Keeps the parked state as a dynamic property on the widget itself, so no separate record has to
 * follow the window's lifetime.
 */
#include "mainwindow/WindowParking.h"

#include <QWidget>

#include "mainwindow/MainFormConstants.h"

namespace {
const char* const kParkedProperty = "qorvaneParked";
}  // namespace

namespace WindowParking {

void Park(QWidget* window) {
  if (!window) return;
  window->setProperty(kParkedProperty, true);
  window->move(kParkedLeft, window->y());
  window->hide();
}

void Place(QWidget* window, const QRect& place) {
  if (!window) return;
  window->setProperty(kParkedProperty, false);
  window->setGeometry(place);
  if (!window->isVisible()) window->show();
}

bool IsParked(const QWidget* window) {
  // A window that was never parked has no such property; the invalid value reads as false.
  return window && window->property(kParkedProperty).toBool();
}

}  // namespace WindowParking
