#pragma once
// The main window's tray icon as the tray animation sees it.

#include "mainwindow/TrayIconTarget.h"

class TMainForm;

class MainFormTrayIcon : public TrayIconTarget {
 public:
  explicit MainFormTrayIcon(TMainForm& form) : form_(form) {}

  bool Exists() const override;
  void SetFrame(const QIcon& frame) override;

 private:
  TMainForm& form_;
};
