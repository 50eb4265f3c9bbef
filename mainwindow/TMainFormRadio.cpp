// The radio panel's station tree: built from the shipped and the user's station lists at the first
// showing, its popup menu, favourites, added and deleted stations.

#include <QDir>
#include <QMenu>
#include <QTreeWidget>

#include "core/ProcessValues.h"
#include "core/ScreenFit.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormMenus.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/RadioStationsFile.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

// Fills the station tree from two ini files and ties the radio panel's menu and mouse actions to
// the window's handlers. Those handlers work on the tree's current item, so whatever selects a
// node also decides what the next command acts on. Changes to the stations go through the tree's
// owner and raise RadioStationsChanged when it reports success, while playing and stopping are
// passed to the player's radio mode.
void MainFormAssembly::HandleRadioStations() {
  Log::MethodScope scope(QStringLiteral("HandleRadioStations"));
  const QString dataDir = QDir::cleanPath(DATADIR);
  const auto shipped =
      RadioStationsFile::Read(QDir(APPDIR).filePath(QStringLiteral("configuration/RadioStations.ini")),
                              RadioStationsFile::ListKind::Shipped, dataDir);
  const auto user = RadioStationsFile::Read(QDir(dataDir).filePath(QStringLiteral("RadioStations.ini")),
                                            RadioStationsFile::ListKind::User, dataDir);
  // Both lists are handed over in one call, so the tree is built from the shipped and the user's
  // stations together.
  parts_->radioStations->Build(shipped, user);
}

void MainFormMenus::CreateRadioMenu() {
  parts_->radioMenu = new QMenu(window_);
  parts_->radioMenu->setObjectName(QStringLiteral("RadioMenu"));
  parts_->radioMenu->addAction(ui_->AddToFavoritesAction);
  parts_->radioMenu->addSeparator();
  parts_->radioMenu->addActions({ui_->AddRadioStation1, ui_->DeleteRadioStation1});
  parts_->radioMenu->addSeparator();
  parts_->radioMenu->addActions({ui_->Connect1, ui_->Disconnect1});
  parts_->radioMenu->addSeparator();
  parts_->radioMenu->addActions({ui_->QuivboxAction, ui_->RipperAction});
  // Each of these four gets its own separator, so they stand as single entries at the end of the
  // menu.
  for (QAction* command : {ui_->SettingsAction, ui_->MinimizeAction, ui_->HelpAction, ui_->ExitAction}) {
    parts_->radioMenu->addSeparator();
    parts_->radioMenu->addAction(command);
  }
  // Only these six actions are connected here. The others in the menu are just shown by it, and
  // their triggers have to be connected elsewhere. Connecting one of them here as well would run
  // its command twice per click.
  const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
      {ui_->AddToFavoritesAction, &TMainForm::AddToFavoritesActionExecute},
      {ui_->AddRadioStation1, &TMainForm::AddRadioStation1Click},
      {ui_->DeleteRadioStation1, &TMainForm::DeleteRadioStation1Click},
      {ui_->Connect1, &TMainForm::radioTreeViewDblClick},
      {ui_->Disconnect1, &TMainForm::Disconnect1Click},
      {ui_->QuivboxAction, &TMainForm::radioButtonClick},
  };
  for (const auto& [action, command] : commands)
    QObject::connect(action, &QAction::triggered, window_, command);
  QObject::connect(ui_->radioTreeView, &QTreeWidget::customContextMenuRequested, window_,
                   [this](const QPoint& at) {
                     // The station under the pointer is the one the menu acts on.
                     if (QTreeWidgetItem* node = ui_->radioTreeView->itemAt(at))
                       ui_->radioTreeView->setCurrentItem(node);
                     // The position arrives in the viewport's coordinates, hence the mapping
                     // through the viewport and not the tree. The menu also opens over empty
                     // space, where the current item stays as it was and remains the target.
                     ScreenFit::Popup(*parts_->radioMenu, ui_->radioTreeView->viewport()->mapToGlobal(at));
                   });
  // The signal's item and column are dropped, because the handler reads the current item, which
  // the double click has already set. This lets the Connect1 action share the handler.
  QObject::connect(ui_->radioTreeView, &QTreeWidget::itemDoubleClicked, window_,
                   [this] { window_->radioTreeViewDblClick(); });
  QObject::connect(ui_->radioCloseButton, &QPushButton::clicked, window_, &TMainForm::radioButtonClick);
}

void TMainForm::AddToFavoritesActionExecute() {
  // The flag is only ever raised here, never lowered, so a refused addition cannot hide an earlier
  // change.
  if (parts_->radioStations->AddToFavourites(ui_->radioTreeView->currentItem())) RadioStationsChanged = true;
}

void TMainForm::AddRadioStation1Click() { parts_->settingsForm->addRadioClick(); }

void TMainForm::DeleteRadioStation1Click() {
  QTreeWidgetItem* node = ui_->radioTreeView->currentItem();
  // With no current item, or one that is not a station, nothing is forgotten or deleted.
  if (!RadioStationTree::IsStation(node)) return;
  // The node goes with the station: radio mode must not keep pointing at it.
  parts_->player->Radio().ForgetNode(node);
  if (parts_->radioStations->Delete(node)) RadioStationsChanged = true;
}

// --- Radio mode, the player's ----------------------------------------------------------------------

void TMainForm::radioButtonClick() {
  Log::MethodScope scope(QStringLiteral("radioButtonClick"));
  parts_->player->Radio().radioButtonClick();
}

void TMainForm::PlayRadioNode(QTreeWidgetItem* node) { parts_->player->Radio().PlayRadioNode(node); }

void TMainForm::radioTreeViewDblClick() {
  Log::MethodScope scope(QStringLiteral("radioTreeViewDblClick"));
  PlayRadioNode(ui_->radioTreeView->currentItem());
}

void TMainForm::Disconnect1Click() { parts_->player->Radio().StopRadio(false); }
