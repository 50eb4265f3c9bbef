// The main window's side of the playback: the jukebox opens the one Player around the window's
// video player, the audio engine and the settings' sound values, handing it the window through its
// adapter, the window's tick and the settings' queue size; the jukebox adds its own song choice from
// the library, shortcut lock, import state and streamed songs.

#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "jukebox/Jukebox.h"
#include "library/MainLibrary.h"
#include "mainwindow/InfoTitle.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormExit.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormPlayerWindow.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void MainFormAssembly::CreatePlayer() {
  TQuivFactory& factory = *GetFactory();
  TAudioHandler* engine = factory.GetAudioHandler();
  TSettingsForm& settings = *factory.GetSettingsForm();
  AudioValues* values = settings.audioValues();
  parts_->playerWindow = std::make_unique<MainFormPlayerWindow>(
      *window_,
      MainFormPlayerWindow::Widgets{*ui_->PauseAction, *ui_->songPositionSlider, *ui_->VideoPanel,
                                    *ui_->radioPanel, *ui_->radioTreeView},
      *parts_->spectrumClock);
  parts_->player = jukebox_.OpenPlayer(*parts_->playerWindow, *parts_->playerWindow, *engine, *values,
                                       settings.queueSizeValue(), ui_->WMP, factory);
  parts_->player->Queue().SetPeakScanSources({&parts_->mainWindowExists, engine, values});
  ui_->Queue->SetQueue(&parts_->player->Queue());
  ui_->Queue->UsageList = &parts_->player->UsageList();
  ui_->QuivSongControl->SetUsageList(&parts_->player->UsageList());
}

::Player& TMainForm::Player() { return jukebox_.Player(); }

// The master queue runs its peak scanner from the first showing to the clean-up.
void MainFormAssembly::StartQueue() { parts_->player->Queue().SetMasterQueue(true); }

void MainFormExit::StopQueue() {
  parts_->mainWindowExists.Set(false);
  parts_->player->Queue().SetMasterQueue(false);
  ui_->Queue->UsageList = nullptr;
  // The factory frees the engine before window_ window goes: nothing reaches it from here on.
  jukebox_.ReleaseEngine();
}

void TMainForm::SetInfo(const QString& text) {
  infoText = text;
  try {
    setWindowTitle(InfoTitle(text));
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error setting info <") + text + QStringLiteral("> ") +
               QString::fromUtf8(error.what()));
  }
}
