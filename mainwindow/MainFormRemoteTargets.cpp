#include "mainwindow/MainFormRemoteTargets.h"

#include "library/ImportState.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"

int MainFormRemoteTargets::GetImportState() const { return state_.GetImportState(); }

void MainFormRemoteTargets::LockQueue() { player_.Queue().LockSongs(); }

void MainFormRemoteTargets::UnlockQueue() { player_.Queue().UnlockSongs(); }
