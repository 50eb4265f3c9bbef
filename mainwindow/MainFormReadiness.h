#pragma once
// The main window's side of the application state: the tick is woken as soon
// as an import or a first scan ends, the decoders are opened once the player
// is ready, and the ready steps run on the window's thread each time start-up
// completes.

#include "library/ImportStateObserver.h"
#include "mainwindow/ready/ReadyStepTargets.h"
#include "mainwindow/ready/ReadySteps.h"

class QWidget;
class TMainForm;
class TQuivLibraryControl;
class TSettingsForm;

class MainFormReadiness : public ImportStateObserver, public ReadyStepTargets {
 public:
  // All outlive this; the window's own steps run through its public commands.
  MainFormReadiness(TMainForm& window, TQuivLibraryControl& browser, QWidget& newsPanel,
                    TSettingsForm& settings)
      : window_(window), browser_(browser), newsPanel_(newsPanel), settings_(settings), steps_(*this) {}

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
  TMainForm& window_;
  TQuivLibraryControl& browser_;
  QWidget& newsPanel_;
  TSettingsForm& settings_;
  ReadySteps steps_;
};
