/*
 * Each setter records its value and passes it on to the window, so what a getter tells and what
 * the screen shows agree.
 */
#include "platform/tray/StandInTrayIcon.h"

#include <QMenu>

#include "platform/tray/StandInTrayWindow.h"

StandInTrayIcon::StandInTrayIcon(const QIcon& icon)
    : icon_(icon), window_(std::make_unique<StandInTrayWindow>()) {
  // Given straight to the window, so the first icon is not counted in iconChanges_.
  window_->SetIcon(icon);
}

StandInTrayIcon::~StandInTrayIcon() = default;

void StandInTrayIcon::SetVisible(bool visible) {
  visible_ = visible;
  window_->setVisible(visible);
}

void StandInTrayIcon::SetIcon(const QIcon& icon) {
  icon_ = icon;
  ++iconChanges_;
  window_->SetIcon(icon);
}

void StandInTrayIcon::SetToolTip(const QString& text) {
  toolTip_ = text;
  window_->SetToolTip(text);
}

void StandInTrayIcon::SetContextMenu(QMenu* menu) {
  menu_ = menu;
  window_->SetMenu(menu);
}
