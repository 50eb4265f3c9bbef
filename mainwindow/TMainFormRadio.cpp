// The radio panel's station tree: built from the shipped and the user's station lists at the first
// showing, its popup menu, favourites, added and deleted stations.

#include <QDir>
#include <QMenu>
#include <QTreeWidget>

#include "core/ProcessValues.h"
#include "mainwindow/RadioStationsFile.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::HandleRadioStations() {
  Log::MethodScope scope(QStringLiteral("HandleRadioStations"));
  const QString dataDir = QDir::cleanPath(DATADIR);
  const auto shipped =
      RadioStationsFile::Read(QDir(APPDIR).filePath(QStringLiteral("configuration/RadioStations.ini")),
                              RadioStationsFile::ListKind::Shipped, dataDir);
  const auto user = RadioStationsFile::Read(QDir(dataDir).filePath(QStringLiteral("RadioStations.ini")),
                                            RadioStationsFile::ListKind::User, dataDir);
  radioStations_->Build(shipped, user);
}

void TMainForm::CreateRadioMenu() {
  radioMenu_ = new QMenu(this);
  radioMenu_->setObjectName(QStringLiteral("RadioMenu"));
  radioMenu_->addAction(ui_->AddToFavoritesAction);
  radioMenu_->addSeparator();
  radioMenu_->addActions({ui_->AddRadioStation1, ui_->DeleteRadioStation1});
  radioMenu_->addSeparator();
  radioMenu_->addActions({ui_->Connect1, ui_->Disconnect1});
  radioMenu_->addSeparator();
  radioMenu_->addActions({ui_->QuivboxAction, ui_->RipperAction});
  for (QAction* command : {ui_->SettingsAction, ui_->MinimizeAction, ui_->HelpAction, ui_->ExitAction}) {
    radioMenu_->addSeparator();
    radioMenu_->addAction(command);
  }
  const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
      {ui_->AddToFavoritesAction, &TMainForm::AddToFavoritesActionExecute},
      {ui_->AddRadioStation1, &TMainForm::AddRadioStation1Click},
      {ui_->DeleteRadioStation1, &TMainForm::DeleteRadioStation1Click},
      {ui_->Connect1, &TMainForm::radioTreeViewDblClick},
      {ui_->Disconnect1, &TMainForm::Disconnect1Click},
      {ui_->QuivboxAction, &TMainForm::radioButtonClick},
  };
  for (const auto& [action, command] : commands) connect(action, &QAction::triggered, this, command);
  connect(ui_->radioTreeView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The station under the pointer is the one the menu acts on.
    if (QTreeWidgetItem* node = ui_->radioTreeView->itemAt(at)) ui_->radioTreeView->setCurrentItem(node);
    radioMenu_->popup(ui_->radioTreeView->viewport()->mapToGlobal(at));
  });
  connect(ui_->radioTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { radioTreeViewDblClick(); });
  connect(ui_->radioCloseButton, &QPushButton::clicked, this, &TMainForm::radioButtonClick);
}

void TMainForm::AddToFavoritesActionExecute() {
  if (radioStations_->AddToFavourites(ui_->radioTreeView->currentItem())) RadioStationsChanged = true;
}

void TMainForm::AddRadioStation1Click() { settingsForm_->addRadioClick(); }

void TMainForm::DeleteRadioStation1Click() {
  QTreeWidgetItem* node = ui_->radioTreeView->currentItem();
  if (!RadioStationTree::IsStation(node)) return;
  // The node goes with the station: radio mode must not keep pointing at it.
  player_->Radio().ForgetNode(node);
  if (radioStations_->Delete(node)) RadioStationsChanged = true;
}

// --- Radio mode, the player's ----------------------------------------------------------------------

void TMainForm::radioButtonClick() {
  Log::MethodScope scope(QStringLiteral("radioButtonClick"));
  player_->Radio().radioButtonClick();
}

void TMainForm::PlayRadioNode(QTreeWidgetItem* node) { player_->Radio().PlayRadioNode(node); }

void TMainForm::radioTreeViewDblClick() {
  Log::MethodScope scope(QStringLiteral("radioTreeViewDblClick"));
  PlayRadioNode(ui_->radioTreeView->currentItem());
}

void TMainForm::Disconnect1Click() { player_->Radio().StopRadio(false); }
