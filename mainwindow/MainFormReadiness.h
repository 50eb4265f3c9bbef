#pragma once
// The main window's side of the application state: the tick is woken as soon
// as an import or a first scan ends, the decoders are opened once the player
// is ready, and the ready steps run on the window's thread each time start-up
// completes.

#include "library/ImportStateObserver.h"
#include "mainwindow/ready/ReadyStepTargets.h"
#include "mainwindow/ready/ReadySteps.h"

class TMainForm;

class MainFormReadiness : public ImportStateObserver, public ReadyStepTargets {
 public:
  explicit MainFormReadiness(TMainForm& form) : form_(form), steps_(*this) {}

  // Called on the thread that changed the state.
  void ImportStateChanged(int from, int to) override;

  void RestartRemoteControl() override;
  void LogInToStreaming() override;
  void RefreshPlaylistManager() override;
  void FocusBack() override;
  void SelectFirstLibraryRow() override;
  void EnableKeyHook() override;
  void ShowIconBars() override;
  void ShowNewsPanel() override;

 private:
  TMainForm& form_;
  ReadySteps steps_;
};
