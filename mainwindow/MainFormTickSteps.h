#pragma once
// The main window's steps of the one-second tick: its timer, its own checks,
// the import check and the play loop's steps, through the window's public
// commands. Made with the timer, before the playback, which it reaches only
// while the tick runs.

#include "mainwindow/TickSteps.h"

class QTimer;
class TMainForm;

class MainFormTickSteps : public TickSteps {
 public:
  // Both outlive this.
  MainFormTickSteps(TMainForm& window, QTimer& timer) : window_(window), timer_(timer) {}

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
  TMainForm& window_;
  QTimer& timer_;
};
