#include "mainwindow/MainFormSpectrumSteps.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TSpectrumPanel.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

std::recursive_mutex& MainFormSpectrumSteps::SongLock() { return form_.player_->Start().SongLock(); }

bool MainFormSpectrumSteps::SpectrumBusy() const { return form_.SpectrumBusy(); }

void MainFormSpectrumSteps::SetSpectrumBusy(bool busy) { form_.SetSpectrumBusy(busy); }

bool MainFormSpectrumSteps::PlayingKaraoke() {
  const TSongPtr current = form_.player_->Start().CurrentSong();
  return current && !current->IsSpotify() && current->HasCdg();
}

void MainFormSpectrumSteps::RenderKaraoke() {
  GetFactory()->GetKaraokeForm()->RenderCdgUntil(form_.player_->Engine().GetPositionSeconds());
}

bool MainFormSpectrumSteps::PlayingVideo() { return form_.player_->Start().IsPlayingVideo(); }

bool MainFormSpectrumSteps::VisualisationsOn() { return OptionFlags::isPropertyOn(OptionCaption::kEnableVisualisations); }

bool MainFormSpectrumSteps::SecondMonitorVisualisation() {
  return OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor);
}

bool MainFormSpectrumSteps::PluginChosen() { return GetFactory()->GetSettingsForm()->VisualFromList(); }

bool MainFormSpectrumSteps::SomethingPlaying() { return form_.player_->Engine().IsSomethingPlaying(); }

TSpectrumPanel* MainFormSpectrumSteps::panel(Panel which) const {
  return which == Panel::SecondMonitor ? GetFactory()->GetSpectrumForm()->SpectrumPanel() : form_.ui_->SpectrumPanel1;
}

void MainFormSpectrumSteps::DrawPlugin(Panel which) {
  if (form_.player_->Engine().DrawSpectrum(pluginFrame_)) panel(which)->ShowFrame(pluginFrame_);
}

int MainFormSpectrumSteps::ReadFft(float* magnitudes) { return form_.player_->Engine().GetFFTData(magnitudes); }

void MainFormSpectrumSteps::DrawBars(Panel which, int count, const float* magnitudes) {
  panel(which)->DrawSpectrum(count, magnitudes);
}
