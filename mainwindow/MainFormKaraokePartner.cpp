#include "mainwindow/MainFormKaraokePartner.h"

#include "mainwindow/TMainForm.h"
#include "playback/PlayLoop.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/karaoke/TKaraokeForm.h"

MainFormKaraokePartner::MainFormKaraokePartner(TMainForm& form, TKaraokeForm& karaoke)
    : form_(form), karaoke_(&karaoke) {
  karaoke.SetPartner(this);
}

MainFormKaraokePartner::~MainFormKaraokePartner() {
  if (karaoke_ && karaoke_->Partner() == this) karaoke_->SetPartner(nullptr);
}

void MainFormKaraokePartner::NextSong() { form_.player_->Loop().nextButtonClick(); }

void MainFormKaraokePartner::Pause() { form_.player_->Loop().pauseButtonClick(); }

void MainFormKaraokePartner::SetPitch(int semitones) { form_.player_->Engine().SetPitch(semitones); }

void MainFormKaraokePartner::CheckLibraryFocus() { form_.CheckLibraryFocus(); }
