// The window follows the application state through its readiness observer.

#include "core/ProcessValues.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormReadiness.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void MainFormAssembly::WakeTickOnImportStates() {
  // Set before any import or scan runs.
  parts_->readiness = std::make_unique<MainFormReadiness>(*window_, *ui_->QuivLibraryControl, *ui_->InfoPanel,
                                                          *parts_->settingsForm);
  parts_->library->State().SetObserver(parts_->readiness.get());
}

void TMainForm::TickForImportState() {
  // Only while the tick runs anyway: not before the first showing has
  // started it, not while someone holds it off, not at the exit.
  if (!parts_->started || !parts_->secondTimer->isActive() || ApplicationClosing) return;
  secondTimerTimer();
}
