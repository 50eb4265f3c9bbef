#pragma once
// A notification area of our own for tests and checks of the real program
// where the desktop has none: a small window with the player's icon and its
// menu (StandInTrayWindow), which a person and a test alike can use. It also
// keeps what the player shows in it and counts the pictures it was given.

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/tray/TrayIcon.h"

class StandInTrayWindow;

class StandInTrayIcon : public TrayIcon {
 public:
  explicit StandInTrayIcon(const QIcon& icon);
  ~StandInTrayIcon() override;

  bool IsVisible() const override { return visible_; }
  void SetVisible(bool visible) override;
  void SetIcon(const QIcon& icon) override;
  void SetToolTip(const QString& text) override;
  void SetContextMenu(QMenu* menu) override;

  const QIcon& Icon() const { return icon_; }
  int IconChanges() const { return iconChanges_; }
  QString ToolTip() const { return toolTip_; }
  QMenu* ContextMenu() const { return menu_; }
  // The window on screen that stands for the notification area.
  StandInTrayWindow* Window() const { return window_.get(); }

 private:
  QIcon icon_;
  int iconChanges_ = 0;
  bool visible_ = false;
  QString toolTip_;
  QPointer<QMenu> menu_;
  std::unique_ptr<StandInTrayWindow> window_;
};
