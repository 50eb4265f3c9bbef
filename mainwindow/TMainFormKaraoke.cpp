// The main window's karaoke side: the 60 ms display tick, and the partner
// through which the karaoke window's buttons reach the window's commands.

#include <QTimer>

#include "core/TQuivFactory.h"
#include "mainwindow/MainFormKaraokePartner.h"
#include "mainwindow/MainFormSpectrumSteps.h"
#include "mainwindow/SpectrumTick.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::ConnectKaraoke() {
  TKaraokeForm& karaoke = *GetFactory()->GetKaraokeForm();
  karaokePartner_ = std::make_unique<MainFormKaraokePartner>(*this, *player_, karaoke);
  spectrumSteps_ =
      std::make_unique<MainFormSpectrumSteps>(*this, *player_, *ui_->SpectrumPanel1, *settingsForm_, karaoke);
  spectrumTick_ = std::make_unique<SpectrumTick>(*spectrumSteps_);
  connect(spectrumTimer_, &QTimer::timeout, this, &TMainForm::spectrumTimerTimer);
}

void TMainForm::spectrumTimerTimer() { spectrumTick_->Run(); }
