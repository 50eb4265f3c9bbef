#pragma once
// The main window's steps of the one-second tick: its timer, its own checks,
// the import check and the play loop's steps.

#include "mainwindow/TickSteps.h"

class TMainForm;

class MainFormTickSteps : public TickSteps {
 public:
  explicit MainFormTickSteps(TMainForm& form) : form_(form) {}

  void SetTimerEnabled(bool enabled) override;
  void CheckLibraryFocus() override;
  void CheckScreenSize() override;
  void UpdateTrayAnimation() override;
  bool CheckImportState() override;
  bool CheckVideoState() override;
  bool HandleRadioTick() override;
  bool OnlyCountdown() override;
  void CountdownTick() override;
  void PlaySteps() override;

 private:
  TMainForm& form_;
};
