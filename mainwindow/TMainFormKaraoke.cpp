// The main window's karaoke side: the 60 ms display tick, and the partner
// through which the karaoke window's buttons reach the window's commands.

#include <QTimer>

#include "core/TQuivFactory.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormKaraokePartner.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormSpectrumSteps.h"
#include "mainwindow/SpectrumTick.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void MainFormAssembly::ConnectKaraoke() {
  TKaraokeForm& karaoke = *GetFactory()->GetKaraokeForm();
  parts_->karaokePartner = std::make_unique<MainFormKaraokePartner>(*window_, *parts_->player, karaoke);
  parts_->spectrumSteps =
      std::make_unique<MainFormSpectrumSteps>(*window_, *parts_->player, *ui_->SpectrumPanel1,
                                              *parts_->settingsForm, karaoke, *parts_->spectrumClock);
  parts_->spectrumTick = std::make_unique<SpectrumTick>(*parts_->spectrumSteps);
  QObject::connect(parts_->spectrumTimer, &QTimer::timeout, window_, &TMainForm::spectrumTimerTimer);
  // A resting display looks once a second whether something sounds again (a station, a resumed song).
  SpectrumTick* tick = parts_->spectrumTick.get();
  QObject::connect(parts_->secondTimer, &QTimer::timeout, window_, [tick] { tick->Nudge(); });
}

void TMainForm::spectrumTimerTimer() { parts_->spectrumTick->Run(); }
