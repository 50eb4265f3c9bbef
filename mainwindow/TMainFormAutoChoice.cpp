// The main window's doors to the player's own song choice: "Random Select 10 Songs" and the
// library menu's "Random play".

#include <QAction>
#include <QMenu>

#include "controls/TQuivSongControl.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "playback/AutoChoice.h"
#include "playback/Player.h"
#include "ui_TMainForm.h"

void MainFormAssembly::ConnectAutoChoice() {
  QObject::connect(ui_->RandomSelect10Action, &QAction::triggered, window_,
                   [this] { parts_->player->Chooser().RandomSelect10ActionExecute(); });
  QObject::connect(ui_->Randomplay1, &QAction::triggered, window_, [this] { window_->Randomplay1Click(); });
  // "Random play" heads the library menu, before a separator.
  const QList<QAction*> items = parts_->libraryMenu->actions();
  QAction* first = items.isEmpty() ? nullptr : items.first();
  parts_->libraryMenu->insertAction(first, ui_->Randomplay1);
  parts_->libraryMenu->insertSeparator(first);
}

void TMainForm::Randomplay1Click() {
  const std::unique_ptr<QList<TSongPtr>> songs = ui_->QuivSongControl->GetSongsAsList();
  if (songs) parts_->player->Chooser().Randomplay1Click(*songs);
}
