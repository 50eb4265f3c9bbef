#include "mainwindow/MainFormScreenSaverPartner.h"

#include <QMenu>

#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"

MainFormScreenSaverPartner::MainFormScreenSaverPartner(TMainForm& form, TScreenSaverForm& screensaver)
    : form_(form), screensaver_(&screensaver) {
  screensaver.SetPartner(this);
}

MainFormScreenSaverPartner::~MainFormScreenSaverPartner() {
  if (screensaver_ && screensaver_->Partner() == this) screensaver_->SetPartner(nullptr);
}

void MainFormScreenSaverPartner::PopupMainMenu(QPoint globalPos) {
  if (form_.mainMenu_) form_.mainMenu_->popup(globalPos);
}
