// The window follows the application state through its readiness observer.

#include "core/ProcessValues.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "mainwindow/MainFormReadiness.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::WakeTickOnImportStates() {
  // Set before any import or scan runs.
  readiness_ =
      std::make_unique<MainFormReadiness>(*this, *ui_->QuivLibraryControl, *ui_->InfoPanel, *settingsForm_);
  library_->State().SetObserver(readiness_.get());
}

void TMainForm::TickForImportState() {
  // Only while the tick runs anyway: not before the first showing has
  // started it, not while someone holds it off, not at the exit.
  if (!started_ || !secondTimer_->isActive() || ApplicationClosing) return;
  secondTimerTimer();
}
