#pragma once
// A notification area of our own for tests and headless checks: it keeps what
// the player shows in it and counts the pictures it was given.

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>

#include "platform/tray/TrayIcon.h"

class StandInTrayIcon : public TrayIcon {
 public:
  explicit StandInTrayIcon(const QIcon& icon) : icon_(icon) {}

  bool IsVisible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  void SetIcon(const QIcon& icon) override;
  void SetToolTip(const QString& text) override { toolTip_ = text; }
  void SetContextMenu(QMenu* menu) override { menu_ = menu; }

  const QIcon& Icon() const { return icon_; }
  int IconChanges() const { return iconChanges_; }
  QString ToolTip() const { return toolTip_; }
  QMenu* ContextMenu() const { return menu_; }

 private:
  QIcon icon_;
  int iconChanges_ = 0;
  bool visible_ = false;
  QString toolTip_;
  QPointer<QMenu> menu_;
};
