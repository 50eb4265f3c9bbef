// The settings dialog's hand-overs to the main window: the balloon control,
// the library for the roots page, the station tree, the help and
// playlist manager windows and the tray icon.

#include <QFileDialog>
#include <QTreeWidget>

#include "controls/TBalloonHint.h"
#include "controls/TQuivLibraryControl.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/MainFormRootLibrary.h"
#include "mainwindow/RadioTreeNodes.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::BindSettingsForm() {
  TSettingsForm* settings = GetFactory()->GetSettingsForm();
  hintBalloon_ = new TBalloonHint(this);
  TQuivLibraryControl* browser = ui_->QuivLibraryControl;

  SettingsFormHooks hooks;
  hooks.balloon = [this] { return hintBalloon_; };
  hooks.addAllSubLibrary = [browser] { browser->Tree().AddSubLibrary(Translate(QStringLiteral("All")), 0); };
  hooks.pickRadioFile = [this] {
    if (!MayAskNow(QStringLiteral("Choose a radio station file"))) return QString();
    return QFileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("All supported radio types (*.asx *.pls *.m3u);;PLS files (*.pls);;ASX files (*.asx);;"
                       "M3U files (*.m3u)"));
  };
  // The add-station dialog comes with the radio stations; until then askStation stays unbound.
  hooks.addStationNode = [this](const QString& genre, const QString& station, const QString& path) {
    AddStationNode(ui_->radioTreeView, genre, station, path);
    RadioStationsChanged = true;
  };
  hooks.showHelp = [] { GetFactory()->GetHelpForm()->show(); };
  hooks.showPlaylistManager = [this] {
    TPlaylistManagerForm* manager = PlaylistManager();
    manager->queueMode = false;
    manager->show();
  };
  hooks.setTrayIconVisible = [this](bool visible) {
    if (trayIcon) trayIcon->SetVisible(visible);
  };
  settings->SetHooks(std::move(hooks));

  settings->SetRootLibrary(*rootLibrary_);
}
