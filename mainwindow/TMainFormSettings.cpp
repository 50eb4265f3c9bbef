// The settings dialog's hand-overs to the main window: the balloon control,
// the library for the roots page, the station adding, the help and
// playlist manager windows and the tray icon.

#include <QTreeWidget>

#include "controls/TBalloonHint.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "jukebox/Jukebox.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormSettingsHooks.h"
#include "mainwindow/MainFormStationPartner.h"
#include "mainwindow/TMainForm.h"
#include "network/TUpdatesForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void MainFormAssembly::BindSettingsForm() {
  TSettingsForm* settings = parts_->settingsForm;
  parts_->hintBalloon = new TBalloonHint(window_);

  new MainFormSettingsHooks(*window_, settings);

  settings->SetRootLibrary(jukebox_.RootLibrary());
  settings->SetStationAddingPartner(parts_->stationPartner.get());
  settings->SetUpdatesWindow(GetFactory()->GetUpdatesForm());
}
