// The main window's side of the settings dialog's option list: the skin's
// buttons as option rows, the option effects' targets and the library rebuild
// some options ask for.

#include "controls/TQuivButton.h"
#include "controls/TQuivLibraryControl.h"
#include "core/TQuivFactory.h"
#include "library/LibraryCleanUp.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/MainFormOptionTargets.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
QList<QWidget*> asWidgets(const QList<TQuivButton*>& buttons) {
  QList<QWidget*> widgets;
  for (TQuivButton* button : buttons) widgets << button;
  return widgets;
}
}  // namespace

void TMainForm::ConnectOptionTargets() { new MainFormOptionTargets(*this, GetFactory()->GetSettingsForm()); }

void TMainForm::AddIconBarButtons() {
  GetFactory()->GetSettingsForm()->AddIconBarButtons(asWidgets(skinButtons));
}

void TMainForm::RemoveIconBarButtons() {
  GetFactory()->GetSettingsForm()->RemoveIconBarButtons(asWidgets(skinButtons));
}

void TMainForm::CleanUpSongs(int rootIndex, bool remove) {
  LibraryCleanUpHooks hooks;
  hooks.stopSecondTimer = [this] {
    const bool running = secondTimer_->isActive();
    if (running) DisableSecondTimer();
    return running;
  };
  hooks.restoreSecondTimer = [this](bool running) {
    if (running) EnableSecondTimer();
  };
  hooks.stopReaders = [] { GetFactory()->GetPlaylistManagerForm()->StopAndWaitForPlaylistThread(); };
  hooks.stopCurrentSong = [this] { player_->Loop().StopCurrentSong(); };
  hooks.clearHistoryAndQueue = [this] {
    TMyQueue* queue = ui_->Queue;
    queue->LockSongs();
    queue->ClearQueue();
    queue->UnlockSongs();
  };
  hooks.clearSongList = [this] { ui_->QuivSongControl->SetSongs(nullptr, -1, false); };
  hooks.clearTree = [this](int index, bool removeRoot) {
    TBrowseTree& tree = ui_->QuivLibraryControl->Tree();
    if (index < 0) {
      tree.Clear(true);
    } else if (removeRoot) {
      tree.RemoveSubLibrary(index, true);
    } else {
      tree.ClearSubLibrary(index);
    }
  };
  hooks.endUpdate = [this] { ui_->QuivLibraryControl->update(); };
  LibraryCleanUp::CleanUpSongs(rootIndex, remove, hooks);
}
