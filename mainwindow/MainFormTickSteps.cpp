#include "mainwindow/MainFormTickSteps.h"

#include <QTimer>

#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"

void MainFormTickSteps::SetTimerEnabled(bool enabled) {
  if (enabled) {
    form_.secondTimer_->start();
  } else {
    form_.secondTimer_->stop();
  }
}

void MainFormTickSteps::CheckLibraryFocus() { form_.CheckLibraryFocus(); }
void MainFormTickSteps::CheckScreenSize() { form_.CheckScreenSize(); }
void MainFormTickSteps::UpdateTrayAnimation() { form_.UpdateTrayAnimation(); }
bool MainFormTickSteps::CheckImportState() { return form_.checkImportState(); }
bool MainFormTickSteps::CheckVideoState() { return form_.player_->Loop().CheckVideoState(); }
bool MainFormTickSteps::HandleRadioTick() { return form_.player_->Loop().HandleRadioTick(); }
bool MainFormTickSteps::OnlyCountdown() { return form_.library_->ImportRunning() || !form_.started_; }
void MainFormTickSteps::CountdownTick() { form_.player_->Loop().CountdownTick(); }
void MainFormTickSteps::PlaySteps() { form_.player_->Loop().PlaySteps(); }
