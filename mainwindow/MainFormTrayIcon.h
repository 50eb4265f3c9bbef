#pragma once
// The main window's tray icon as the tray animation sees it.

#include <memory>

#include "mainwindow/TrayIconTarget.h"

class TrayIcon;

class MainFormTrayIcon : public TrayIconTarget {
 public:
  // icon: the window's slot, which outlives this; the icon is made at the first
  // showing where the platform has a tray, and goes at the clean-up.
  explicit MainFormTrayIcon(const std::unique_ptr<TrayIcon>& icon) : icon_(icon) {}

  bool Exists() const override;
  void SetFrame(const QIcon& frame) override;

 private:
  const std::unique_ptr<TrayIcon>& icon_;
};
