/*
 * Links the one-second tick to its timer, the window's checks and the play loop, which is looked
 * up through the window at each call.
 */
#include "mainwindow/MainFormTickSteps.h"

#include <QTimer>

#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"

void MainFormTickSteps::SetTimerEnabled(bool enabled) {
  if (enabled) {
    // Starting a QTimer that already runs begins its interval anew, so a repeated enable puts off
    // the next tick.
    timer_.start();
  } else {
    timer_.stop();
  }
}

void MainFormTickSteps::CheckLibraryFocus() { window_.CheckLibraryFocus(); }
void MainFormTickSteps::CheckScreenSize() { window_.CheckScreenSize(); }
void MainFormTickSteps::UpdateTrayAnimation() { window_.UpdateTrayAnimation(); }
bool MainFormTickSteps::CheckImportState() { return window_.checkImportState(); }
bool MainFormTickSteps::CheckVideoState() { return window_.Player().Loop().CheckVideoState(); }
bool MainFormTickSteps::HandleRadioTick() { return window_.Player().Loop().HandleRadioTick(); }
// True while an import runs, and also until the window has started.
bool MainFormTickSteps::OnlyCountdown() { return window_.Library().ImportRunning() || !window_.Started(); }
void MainFormTickSteps::CountdownTick() { window_.Player().Loop().CountdownTick(); }
void MainFormTickSteps::PlaySteps() { window_.Player().Loop().PlaySteps(); }
