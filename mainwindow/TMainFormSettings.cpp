// The settings dialog's hand-overs to the main window: the balloon control,
// the library for the roots page, the station adding, the help and
// playlist manager windows and the tray icon.

#include <QTreeWidget>

#include "controls/TBalloonHint.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "jukebox/Jukebox.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormStationPartner.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"
#include "network/TUpdatesForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void MainFormAssembly::BindSettingsForm() {
  TSettingsForm* settings = parts_->settingsForm;
  parts_->hintBalloon = new TBalloonHint(window_);

  SettingsFormHooks hooks;
  hooks.balloon = [this] { return parts_->hintBalloon; };
  hooks.addAllSubLibrary = [this] {
    parts_->library->Tree().AddSubLibrary(Translate(QStringLiteral("All")), 0);
  };
  hooks.showHelp = [] { GetFactory()->GetHelpForm()->show(); };
  hooks.showPlaylistManager = [this] {
    TPlaylistManagerForm* manager = window_->PlaylistManager();
    manager->queueMode = false;
    manager->show();
  };
  hooks.setTrayIconVisible = [this](bool visible) {
    if (window_->trayIcon) window_->trayIcon->SetVisible(visible);
  };
  settings->SetHooks(std::move(hooks));

  settings->SetRootLibrary(jukebox_.RootLibrary());
  settings->SetStationAddingPartner(parts_->stationPartner.get());
  settings->SetUpdatesWindow(GetFactory()->GetUpdatesForm());
}
