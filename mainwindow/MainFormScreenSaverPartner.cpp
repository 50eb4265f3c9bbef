/*
 * Opens the main window's menu for the screensaver and stays registered as its partner from
 * constructor to destructor.
 */
#include "mainwindow/MainFormScreenSaverPartner.h"

#include <QMenu>

#include "core/ScreenFit.h"
#include "mainwindow/TScreenSaverForm.h"

MainFormScreenSaverPartner::MainFormScreenSaverPartner(QMenu& mainMenu, TScreenSaverForm& screensaver)
    : mainMenu_(&mainMenu), screensaver_(&screensaver) {
  screensaver.SetPartner(this);
}

MainFormScreenSaverPartner::~MainFormScreenSaverPartner() {
  // Clears the link only if it still points here, so a partner set later is kept.
  if (screensaver_ && screensaver_->Partner() == this) screensaver_->SetPartner(nullptr);
}

void MainFormScreenSaverPartner::PopupMainMenu(QPoint globalPos) {
  if (mainMenu_) ScreenFit::Popup(*mainMenu_, globalPos);
}
