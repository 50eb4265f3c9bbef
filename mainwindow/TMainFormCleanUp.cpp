// The orderly end of the player: stop what runs, then save each piece of
// state on its own, so one failed save does not lose the others.

#include <QDir>
#include <QTimer>
#include <exception>
#include <functional>

#include "controls/TQuivButton.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/DispatchLog.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "jukebox/Jukebox.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MainFormExit.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/RadioStationsFile.h"
#include "mainwindow/SecondTick.h"
#include "mainwindow/SpectrumClock.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/input/CoinKeyInput.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/log/Log.h"
#include "platform/power/PowerBackend.h"
#include "platform/video/MediaPlayerControl.h"
#include "platform/video/MediaPlayerControls.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

// Runs one step; its failure is logged and the clean-up goes on.
void guarded(const QString& name, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Error in CleanUp (") + name + QStringLiteral("): ") +
               QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("Error in CleanUp (") + name + QStringLiteral(")"));
  }
}

const char* boolText(bool on) { return on ? "true" : "false"; }

}  // namespace

void TMainForm::CleanUp() {
  ApplicationClosing = true;
  // Once per run, whoever set the closing flag before: what it saves must be saved.
  if (parts_->cleanedUp) return;
  parts_->cleanedUp = true;
  Log::message(QStringLiteral("CleanUp called"));
  TQuivFactory& factory = *GetFactory();
  // No coin counts once closing: the credit keys go with the player.
  guarded(QStringLiteral("key hook"), [this] {
    if (parts_->coinKeys) parts_->coinKeys->Disable();
  });

  guarded(QStringLiteral("ticks"), [this, &factory] {
    // For good: a tick that a box interrupted skips the rest of its steps once it gets control back.
    parts_->tick->Stop();
    DisableSecondTimer();
    // Held only on this thread, by a skin load below on the stack when it is
    // held now: the load ends after the clean-up, and waiting would not end.
    if (parts_->skin->Reloading())
      Log::message(QStringLiteral("CleanUp: The running skin load is not waited for"));
    parts_->spectrumClock->SetEnabled(false);
    parts_->securityTimer->stop();
    // A shutdown still counting down is the player's own: closing cancels it.
    if (parts_->powerBackend) parts_->powerBackend->Cancel();
    factory.GetScreenSaverForm()->Queue()->SetAnimate(false);
    ui_->Queue->SetAnimate(false);
    // Nothing is left to fling once closing, and the browser's tick would
    // otherwise go on painting the library while the steps below empty it.
    ui_->QuivLibraryControl->SetAnimate(false);
  });
  // No remote request runs from here on: the server ends its clients, and none of them reaches the
  // player while it is taken apart.
  guarded(QStringLiteral("remote control"), [&factory] { factory.SetRemoteTargets(nullptr); });
  // A station still connecting is given up, so its thread ends now and never outlives the engine.
  guarded(QStringLiteral("radio"), [this] {
    if (parts_->player) parts_->player->Radio().Shutdown();
  });
  // While closing, next skips the password and fades the song out over a second.
  guarded(QStringLiteral("song"), [this] { nextButtonClick(); });
  guarded(QStringLiteral("skin buttons"), [this] {
    // The click of one of them may be what closes the player: they stay children of the
    // window (which deletes them at the latest) until control is back in the event loop.
    for (TQuivButton* button : std::as_const(skinButtons)) {
      parts_->skin->Rects().Remove(button->objectName());
      button->hide();
      button->deleteLater();
    }
    RemoveIconBarButtons();
    skinButtons.clear();
    fullScreenVideoButton = nullptr;
  });
  guarded(QStringLiteral("screensaver queue"),
          [&factory] { factory.GetScreenSaverForm()->Queue()->SetSongs({}); });
  guarded(QStringLiteral("queue"), [this] { parts_->exit->SaveQueueAtExit(); });
  guarded(QStringLiteral("history"), [this] {
    // Shared songs: emptying the lists frees only what nothing else holds.
    if (!parts_->player) return;
    parts_->player->Start().ClearHistory();
    parts_->player->Start().PlayedList().clear();
  });
  guarded(QStringLiteral("video"), [this] { parts_->exit->StopVideoAtExit(); });
  guarded(QStringLiteral("tray"), [this] { trayIcon.reset(); });
  bool secondaryResChanged = false;
  guarded(QStringLiteral("workers"), [this, &secondaryResChanged] {
    secondaryResChanged = parts_->exit->SecondaryMonitorResChanged();
    QDir::setCurrent(APPDIR);
    PlaylistManager()->StopAndWaitForPlaylistThread();
    parts_->library->State().SetImportState(1);
    // The cover thread draws into the factory's cover cache, which goes later.
    ui_->QuivLibraryControl->StopAndWaitForCoverThread();
    if (parts_->player) parts_->player->Engine().StopRadio();
  });
  if (parts_->started) parts_->exit->SaveStateAtExit();
  // Ends the import (waited for until it has ended) and any scan, then writes
  // the library when it was read or scanned whole.
  guarded(QStringLiteral("library"), [this] {
    if (parts_->started) {
      parts_->library->CleanUpAtExit();
    } else {
      parts_->library->StopWorkersAtExit();
    }
  });
  guarded(QStringLiteral("song list"), [this, &factory] {
    parts_->exit->StopQueue();
    // The songs belong to the library: the list only lets go of them.
    ui_->QuivSongControl->SetSongs(nullptr, 0, false);
    WindowParking::Park(factory.GetCoverForm());
  });
  guarded(QStringLiteral("settings"), [this] {
    if (FirstRun) {
      parts_->settingsForm->SaveSettings();
    }
  });
  if (secondaryResChanged) guarded(QStringLiteral("monitor"), [this] { RestoreSecondaryMonitorRes(); });
  // The factory's dialogs may outlive this window: they let go of its library and player.
  guarded(QStringLiteral("partners"), [this, &factory] {
    if (parts_->playlistPartnersSet) factory.GetPlaylistManagerForm()->DetachPartners();
    parts_->settingsForm->DetachRootLibrary();
    parts_->settingsForm->SetStationAddingPartner(nullptr);
    parts_->settingsForm->SetUpdatesWindow(nullptr);
  });
  Log::message(QStringLiteral("CleanUp done"));

  const QString logPath = QDir(DATADIR).filePath(QStringLiteral("log.sil"));
  Log::message(QStringLiteral("Creating log file <") + logPath + QStringLiteral(">"));
  try {
    DispatchLog(QStringLiteral("log.sil"));
  } catch (const std::exception& e) {
    ShowMessageDialog(QStringLiteral("Unable to dispatch log. Message=") + QString::fromUtf8(e.what()),
                      QStringLiteral("Error"), 16);
  }
}

void MainFormExit::SaveQueueAtExit() {
  PlayQueue* queue = &parts_->player->Queue();
  queue->LockSongs();
  struct Unlock {
    PlayQueue* q;
    ~Unlock() { q->UnlockSongs(); }
  } unlock{queue};
  if (queue->GetQueueCount() >= 1) {
    // Saved before anything is cleared or stopped: picks still being measured are kept.
    if (parts_->queueRestored) window_->PlaylistManager()->saveQueue();
    queue->ClearQueue();
  } else if (parts_->queueRestored) {
    // Until the saved queue was restored, the empty queue must not delete its
    // file; the manager deletes it then, unless it could not read it.
    window_->PlaylistManager()->saveQueue();
  }
}

void MainFormExit::StopVideoAtExit() {
  try {
    // The second monitor's player plays its sound on the engine too.
    GetFactory()->GetSpectrumForm()->DeletePlayer();
    MediaPlayerControl* player = ui_->WMP;
    if (!player) return;
    // Stopped first: its decoder and sound channel end before the widget goes.
    if (player->playState() != MediaPlayerControl::kUndefined &&
        player->playState() != MediaPlayerControl::kStopped) {
      player->controls().stop();
      ui_->VideoPanel->hide();
    }
    ui_->WMP = nullptr;
    parts_->player->ForgetMainPlayer();
    delete player;
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("Error destroying WMP: ") + QString::fromUtf8(e.what()));
  }
}

void MainFormExit::SaveStateAtExit() {
  guarded(QStringLiteral("keys"), [this] {
    SaveWindowPlacement();
    TPropertyStorage::WriteString(kMainFormSection, QStringLiteral("radioPanel_Visible"),
                                  QString::fromLatin1(boolText(ui_->radioPanel->isVisible())));
    TPropertyStorage::WriteString(
        kMainFormSection, QStringLiteral("Search"),
        QString::fromLatin1(boolText(GetFactory()->GetSongSearchForm()->isVisible())));
    if (!window_->playingRadio.isEmpty())
      TPropertyStorage::WriteString(kMainFormSection, QStringLiteral("PlayingRadio"), window_->playingRadio);
    TPropertyStorage::WriteInteger(kCreditModeSection, QStringLiteral("LastCredit"),
                                   parts_->player->Queue().Credit());
  });
  // The song list and the queue stop counting before the counts are written.
  ui_->Queue->UsageList = nullptr;
  // A failed or refused write is logged by the writer, and the old file stays.
  guarded(QStringLiteral("usage.db"), [this] {
    if (!jukebox_.WriteUsageFile()) throw std::runtime_error("usage.db not written");
  });
  guarded(QStringLiteral("duration.db"), [this] {
    if (!jukebox_.WriteDurationFile()) throw std::runtime_error("duration.db not written");
  });
  Log::message(
      QStringLiteral("Clearing duration cache. Count=%1").arg(parts_->player->DurationList().Count()));
  Log::message(QStringLiteral("Clearing duration cache done"));
  guarded(QStringLiteral("shortcuts"), [this] { window_->shortcutTexts.Write(); });
  guarded(QStringLiteral("favourites"), [this] { SaveRadioStations(); });
}

void MainFormExit::SaveWindowPlacement() {
  if (parts_->windowed) {
    TPropertyStorage::WriteInteger(kMainFormSection, QStringLiteral("WindowTop"), window_->y());
    TPropertyStorage::WriteInteger(kMainFormSection, QStringLiteral("WindowLeft"), window_->x());
    TPropertyStorage::WriteInteger(kMainFormSection, QStringLiteral("WindowClientWidth"), window_->width());
    TPropertyStorage::WriteInteger(kMainFormSection, QStringLiteral("WindowClientHeight"), window_->height());
  } else {
    TPropertyStorage::WriteInteger(kMainFormSection, QStringLiteral("FullTop"), window_->y());
    TPropertyStorage::WriteInteger(kMainFormSection, QStringLiteral("FullLeft"), window_->x());
  }
}

// The user's stations as the tree holds them, in tree order; shipped ones are never written.
void MainFormExit::SaveRadioStations() {
  if (!window_->RadioStationsChanged) return;
  if (!RadioStationsFile::Write(QDir(DATADIR).filePath(QStringLiteral("RadioStations.ini")),
                                parts_->radioStations->Nodes(), QDir::cleanPath(DATADIR)))
    throw std::runtime_error("RadioStations.ini not written");
}

bool MainFormExit::SecondaryMonitorResChanged() const {
  return OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor);
}
