/*
 * Tells tray windows by class name, as Qt's class is private; null gives false.
 */
#include <QWidget>

#include "platform/tray/TrayIcon.h"

bool IsTrayIconWindow(const QWidget* window) {
  return window && (window->inherits("QSystemTrayIconSys") || window->inherits("StandInTrayWindow"));
}
