/*
 * Forwards each call to the QSystemTrayIcon it holds and keeps no state beside it, so IsVisible is
 * Qt's own answer.
 */
#include "platform/tray/SystemTrayIcon.h"

SystemTrayIcon::SystemTrayIcon(const QIcon& icon) : icon_(icon) {}

bool SystemTrayIcon::IsVisible() const { return icon_.isVisible(); }

void SystemTrayIcon::SetVisible(bool visible) { icon_.setVisible(visible); }

void SystemTrayIcon::SetIcon(const QIcon& icon) { icon_.setIcon(icon); }

void SystemTrayIcon::SetToolTip(const QString& text) { icon_.setToolTip(text); }

void SystemTrayIcon::SetContextMenu(QMenu* menu) { icon_.setContextMenu(menu); }
