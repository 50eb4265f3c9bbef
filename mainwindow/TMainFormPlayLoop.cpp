// The main window's side of the play loop: the main queue's changes go to the remote clients and
// the screensaver's copy of the queue.

#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormQueueObserver.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "network/remote/TRemoteControlled.h"
#include "playback/Player.h"
#include "ui_TMainForm.h"

void MainFormAssembly::ConnectPlayLoop() {
  parts_->queueObserver = std::make_unique<MainFormQueueObserver>(*window_, parts_->player->Queue());
}

void TMainForm::QueueQueueChanged(const QList<TSongPtr>& songs) {
  if (ApplicationClosing) return;
  // The clients ask for the queue themselves: each gets it as the reply of a pushed GetQueue.
  if (TRemoteControlled* server = GetFactory()->RunningRemoteController()) server->BroadcastQueue();
  // A copy: the main queue rebuilds its own list on every change.
  GetFactory()->GetScreenSaverForm()->Queue()->SetSongs(QList<TSongPtr>(songs));
}
