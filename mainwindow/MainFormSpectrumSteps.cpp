/*
 * Answers the display tick's questions about song, sound and settings, and carries out its
 * drawing. Song state comes from the playback's start part, sound state and spectrum data from its
 * engine. Drawing goes to the main panel or to the second monitor's, as the caller chooses for
 * each call. The one thing kept between ticks is the plugin's frame, which both panels share.
 */
#include "mainwindow/MainFormSpectrumSteps.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "mainwindow/DisplayBusyFlag.h"
#include "mainwindow/SpectrumClock.h"
#include "mainwindow/TSpectrumForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TSpectrumPanel.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "settings/TSettingsForm.h"

std::recursive_mutex& MainFormSpectrumSteps::SongLock() { return player_.Start().SongLock(); }

bool MainFormSpectrumSteps::SpectrumBusy() const { return busy_.SpectrumBusy(); }

void MainFormSpectrumSteps::SetSpectrumBusy(bool busy) { busy_.SetSpectrumBusy(busy); }

bool MainFormSpectrumSteps::PlayingKaraoke() {
  const TSongPtr current = player_.Start().CurrentSong();
  // The null check must come first, as there may be no current song. A streamed song never counts
  // as karaoke here, whatever HasCdg() would say.
  return current && !current->IsSpotify() && current->HasCdg();
}

void MainFormSpectrumSteps::RenderKaraoke() {
  karaoke_.RenderCdgUntil(player_.Engine().GetPositionSeconds());
}

bool MainFormSpectrumSteps::PlayingVideo() { return player_.Start().IsPlayingVideo(); }

bool MainFormSpectrumSteps::VisualisationsOn() {
  return OptionFlags::isPropertyOn(OptionCaption::kEnableVisualisations);
}

bool MainFormSpectrumSteps::SecondMonitorVisualisation() {
  return OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor);
}

bool MainFormSpectrumSteps::PluginChosen() { return settings_.VisualFromList(); }

bool MainFormSpectrumSteps::SomethingPlaying() { return player_.Engine().IsSomethingPlaying(); }

bool MainFormSpectrumSteps::SoundPaused() { return player_.Engine().IsPaused(); }

TSpectrumPanel* MainFormSpectrumSteps::panel(Panel which) const {
  // The second panel is fetched through the factory at each call and not stored; any other value
  // gives the main panel.
  return which == Panel::SecondMonitor ? GetFactory()->GetSpectrumForm()->SpectrumPanel() : &mainPanel_;
}

void MainFormSpectrumSteps::DrawPlugin(Panel which) {
  // The panel is handed the frame only if the engine reports that it drew one; otherwise it gets
  // nothing new this tick.
  if (player_.Engine().DrawSpectrum(pluginFrame_)) panel(which)->ShowFrame(pluginFrame_);
}

int MainFormSpectrumSteps::ReadFft(float* magnitudes) { return player_.Engine().GetFFTData(magnitudes); }

void MainFormSpectrumSteps::DrawBars(Panel which, int count, const float* magnitudes) {
  panel(which)->DrawSpectrum(count, magnitudes);
}

// Rest and standstill are judged by the main panel alone, even when bars are drawn on the second
// monitor.
bool MainFormSpectrumSteps::BarsAtRest() { return mainPanel_.AtRest(); }

bool MainFormSpectrumSteps::BarsStandStill() { return mainPanel_.StandsStill(); }

void MainFormSpectrumSteps::Rest() { clock_.Rest(); }

void MainFormSpectrumSteps::Wake() { clock_.Wake(); }
