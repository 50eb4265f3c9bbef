#include "mainwindow/MainFormSpectrumSteps.h"

#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/karaoke/TKaraokeForm.h"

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
