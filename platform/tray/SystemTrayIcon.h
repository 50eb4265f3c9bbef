#pragma once
// The notification area of the running desktop, through Qt.

#include <QSystemTrayIcon>

#include "platform/tray/TrayIcon.h"

class SystemTrayIcon : public TrayIcon {
 public:
  explicit SystemTrayIcon(const QIcon& icon);

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetIcon(const QIcon& icon) override;
  void SetToolTip(const QString& text) override;
  void SetContextMenu(QMenu* menu) override;

 private:
  QSystemTrayIcon icon_;
};
