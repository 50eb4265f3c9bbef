// The main window's side of the playback: it builds the one Player around its queue, its video
// player, the audio engine and the settings' sound values, and hands it the window and the library
// through their adapters.

#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "library/MainLibrary.h"
#include "mainwindow/InfoTitle.h"
#include "mainwindow/MainFormAudioSettings.h"
#include "mainwindow/MainFormChoiceLibrary.h"
#include "mainwindow/MainFormPlayerWindow.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::CreatePlayer() {
  TAudioHandler* engine = GetFactory()->GetAudioHandler();
  AudioValues* values = GetFactory()->GetSettingsForm()->audioValues();
  playerWindow_ = std::make_unique<MainFormPlayerWindow>(*this);
  choiceLibrary_ = std::make_unique<MainFormChoiceLibrary>(*this);
  player_ = std::make_unique<::Player>(*playerWindow_, *choiceLibrary_, *ui_->Queue, *engine, *values, ui_->WMP);
  ui_->Queue->SetPeakScanSources({[this] { return mainWindowExists_.load(); }, engine, values});
  ui_->Queue->UsageList = &player_->UsageList();
  ui_->QuivSongControl->SetUsageList(&player_->UsageList());
  audioSettings_ =
      std::make_unique<MainFormAudioSettings>(*engine, *ui_->QuivSongControl, GetFactory()->GetSettingsForm());
}

::Player& TMainForm::Player() { return *player_; }

// The master queue runs its peak scanner from the first showing to the clean-up.
void TMainForm::StartQueue() { ui_->Queue->SetMasterQueue(true); }

void TMainForm::StopQueue() {
  mainWindowExists_ = false;
  ui_->Queue->SetMasterQueue(false);
  ui_->Queue->UsageList = nullptr;
  // The factory frees the engine before this window goes: nothing reaches it from here on.
  audioSettings_.reset();
  player_->ReleaseEngine();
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
