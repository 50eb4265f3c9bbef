/*
 * Passes the karaoke window's requests straight on to the playback loop, the audio engine or the
 * main window, keeping no state between calls.
 */
#include "mainwindow/MainFormKaraokePartner.h"

#include "mainwindow/TMainForm.h"
#include "playback/PlayLoop.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/karaoke/TKaraokeForm.h"

MainFormKaraokePartner::MainFormKaraokePartner(TMainForm& window, Player& player, TKaraokeForm& karaoke)
    : window_(window), player_(player), karaoke_(&karaoke) {
  karaoke.SetPartner(this);
}

MainFormKaraokePartner::~MainFormKaraokePartner() {
  // karaoke_ reads null once that window is deleted, and the Partner() check leaves a partner
  // registered later in place.
  if (karaoke_ && karaoke_->Partner() == this) karaoke_->SetPartner(nullptr);
}

void MainFormKaraokePartner::NextSong() { player_.Loop().nextButtonClick(); }

void MainFormKaraokePartner::Pause() { player_.Loop().pauseButtonClick(); }

void MainFormKaraokePartner::SetPitch(int semitones) { player_.Engine().SetPitch(semitones); }

void MainFormKaraokePartner::CheckLibraryFocus() { window_.CheckLibraryFocus(); }
