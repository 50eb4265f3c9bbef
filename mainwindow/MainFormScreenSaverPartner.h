#pragma once
// The main window's right-click menu as the screensaver sees it. Binds itself
// to the screensaver for its own lifetime, so the screensaver, which outlives
// the main window, never calls a window that has gone.

#include <QPointer>

#include "mainwindow/ScreenSaverPartner.h"

class QMenu;
class TScreenSaverForm;

class MainFormScreenSaverPartner : public ScreenSaverPartner {
 public:
  // mainMenu: the lists' right-click menu, a child of the main window.
  MainFormScreenSaverPartner(QMenu& mainMenu, TScreenSaverForm& screensaver);
  ~MainFormScreenSaverPartner() override;
  MainFormScreenSaverPartner(const MainFormScreenSaverPartner&) = delete;
  MainFormScreenSaverPartner& operator=(const MainFormScreenSaverPartner&) = delete;

  void PopupMainMenu(QPoint globalPos) override;

 private:
  QPointer<QMenu> mainMenu_;                // goes with the main window
  QPointer<TScreenSaverForm> screensaver_;  // the factory may delete it first
};
