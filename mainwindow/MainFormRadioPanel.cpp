#include "mainwindow/MainFormRadioPanel.h"

#include <QTreeWidget>

#include "core/TQuivFactory.h"
#include "core/LibraryScanMode.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "playback/Player.h"
#include "playback/PlayerWindow.h"
#include "settings/AccessPasswords.h"
#include "ui_TMainForm.h"

bool MainFormRadioPanel::PanelVisible() { return form_.ui_->radioPanel->isVisible(); }

void MainFormRadioPanel::ShowPanel() { form_.ui_->radioPanel->show(); }

void MainFormRadioPanel::HidePanel() { form_.ui_->radioPanel->hide(); }

void MainFormRadioPanel::ParkCoveringWindows() {
  form_.Player().Window().ParkKaraoke();
  WindowParking::Park(GetFactory()->GetCoverForm());
  WindowParking::Park(GetFactory()->GetCoverPlayingForm());
}

bool MainFormRadioPanel::MayToggleRadio() {
  return form_.Passwords().checkShortcutPassword() && LibraryScanMode.load() == 0;
}

QTreeWidgetItem* MainFormRadioPanel::FindNode(const QString& text) {
  for (QTreeWidgetItemIterator node(form_.ui_->radioTreeView); *node; ++node)
    if ((*node)->text(0) == text) return *node;
  return nullptr;
}

void MainFormRadioPanel::SelectNode(QTreeWidgetItem* node) { form_.ui_->radioTreeView->setCurrentItem(node); }

QString MainFormRadioPanel::StationPath(const QTreeWidgetItem* node) {
  return form_.RadioStations().ResolvedPath(RadioStationTree::PathOf(node));
}
