#pragma once
// The main window as the settings dialog's hand-overs see it: its balloon,
// its library browser, the help and playlist manager windows and the tray
// icon. A child of the main window; it registers with the settings dialog when
// made and lets go of it when the window goes.

#include <QObject>
#include <QPointer>

#include "settings/SettingsFormHooks.h"

class TMainForm;
class TSettingsForm;

class MainFormSettingsHooks : public QObject, public SettingsFormHooks {
 public:
  MainFormSettingsHooks(TMainForm& window, TSettingsForm* dialog);
  ~MainFormSettingsHooks() override;

  TBalloonHint* Balloon() override;
  void AddAllSubLibrary() override;
  void ShowHelp() override;
  void ShowPlaylistManager() override;
  void SetTrayIconVisible(bool visible) override;

 private:
  TMainForm& window_;
  QPointer<TSettingsForm> dialog_;
};
