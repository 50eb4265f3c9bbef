/*
 * Lets radio mode show, hide and search the window's radio panel, and parks the karaoke and cover
 * windows that would lie over it.
 */
#include "mainwindow/MainFormRadioPanel.h"

#include <QTreeWidget>

#include "core/LibraryScanMode.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "playback/PlayerWindow.h"
#include "settings/AccessPasswords.h"

bool MainFormRadioPanel::PanelVisible() { return panel_.isVisible(); }

void MainFormRadioPanel::ShowPanel() { panel_.show(); }

void MainFormRadioPanel::HidePanel() { panel_.hide(); }

void MainFormRadioPanel::ParkCoveringWindows() {
  screen_.ParkKaraoke();
  TQuivFactory& factory = *GetFactory();
  WindowParking::Park(factory.GetCoverForm());
  WindowParking::Park(factory.GetCoverPlayingForm());
}

bool MainFormRadioPanel::MayToggleRadio() {
  // Both must hold: the password check runs first, and a non-zero scan mode still refuses after it
  // passes.
  return passwords_.checkShortcutPassword() && LibraryScanMode.load() == 0;
}

QTreeWidgetItem* MainFormRadioPanel::FindNode(const QString& text) {
  // Visits nested nodes too and compares the first column exactly, case included; of two nodes
  // with equal text the first in tree order wins.
  for (QTreeWidgetItemIterator node(&tree_); *node; ++node)
    if ((*node)->text(0) == text) return *node;
  return nullptr;
}

void MainFormRadioPanel::SelectNode(QTreeWidgetItem* node) { tree_.setCurrentItem(node); }

QString MainFormRadioPanel::StationPath(const QTreeWidgetItem* node) {
  return stations_.ResolvedPath(RadioStationTree::PathOf(node));
}
