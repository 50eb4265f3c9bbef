// The settings dialog's hand-overs to the main window: the balloon control,
// the library browser for the roots page, the station tree, the help and
// playlist manager windows and the tray icon.

#include <QFileDialog>
#include <QSystemTrayIcon>
#include <QTreeWidget>

#include "controls/TBalloonHint.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/LibraryScanMode.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/LibraryCleanUp.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/MainLibrary.h"
#include "mainwindow/RadioTreeNodes.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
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
    if (trayIcon) trayIcon->setVisible(visible);
  };
  settings->SetHooks(std::move(hooks));

  MusicRootHooks roots;
  roots.scanMode = [] { return LibraryScanMode.load(); };
  roots.addSubLibrary = [browser](const QString& name) { browser->Tree().AddSubLibrary(name, -1); };
  roots.findSongs = [this](const QString& mode) { library_->FindSongs(mode); };
  roots.setSubLibrary = [browser](int index) { browser->Tree().SetSubLibrary(index); };
  roots.showSubLibrary = [browser](int index, bool show) {
    browser->BeginUpdate();
    browser->Tree().ShowSubLibrary(index, show);
    browser->EndUpdate();
  };
  roots.cleanUpSongs = [this, browser](int rootIndex, bool remove) {
    LibraryCleanUpHooks cleanUp;
    cleanUp.stopSecondTimer = [this] {
      const bool running = secondTimer_->isActive();
      DisableSecondTimer();
      return running;
    };
    cleanUp.restoreSecondTimer = [this](bool running) {
      if (running) EnableSecondTimer();
    };
    cleanUp.stopCurrentSong = [this] { player_->Loop().StopCurrentSong(); };
    cleanUp.beginUpdate = [browser] { browser->BeginUpdate(); };
    cleanUp.endUpdate = [browser] { browser->EndUpdate(); };
    cleanUp.clearHistoryAndQueue = [this] {
      ui_->Queue->LockSongs();
      ui_->Queue->ClearQueue();
      ui_->Queue->UnlockSongs();
    };
    cleanUp.clearSongList = [this] { ui_->QuivSongControl->SetSongs(nullptr, -1, true); };
    cleanUp.clearTree = [browser](int index, bool removeRoot) {
      if (index < 0) {
        browser->Tree().Clear(true);
      } else if (removeRoot) {
        browser->Tree().RemoveSubLibrary(index, true);
      } else {
        browser->Tree().ClearSubLibrary(index);
      }
    };
    LibraryCleanUp::CleanUpSongs(rootIndex, remove, cleanUp);
  };
  settings->SetRootHooks(std::move(roots));
}
