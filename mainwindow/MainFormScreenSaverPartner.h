#pragma once
// The main window as the screensaver sees it: the owner of the right-click menu.
// Binds itself to the screensaver for its own lifetime, so the screensaver,
// which outlives the main window, never calls a window that has gone.

#include <QPointer>

#include "mainwindow/ScreenSaverPartner.h"

class TMainForm;
class TScreenSaverForm;

class MainFormScreenSaverPartner : public ScreenSaverPartner {
 public:
  MainFormScreenSaverPartner(TMainForm& form, TScreenSaverForm& screensaver);
  ~MainFormScreenSaverPartner() override;
  MainFormScreenSaverPartner(const MainFormScreenSaverPartner&) = delete;
  MainFormScreenSaverPartner& operator=(const MainFormScreenSaverPartner&) = delete;

  void PopupMainMenu(QPoint globalPos) override;

 private:
  TMainForm& form_;
  QPointer<TScreenSaverForm> screensaver_;  // the factory may delete it first
};
