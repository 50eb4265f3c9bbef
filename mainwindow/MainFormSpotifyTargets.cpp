#include "mainwindow/MainFormSpotifyTargets.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "library/TCoverHandler.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/TMainForm.h"
#include "playback/TMyQueue.h"
#include "settings/ServicePages.h"
#include "settings/TSettingsForm.h"

MainFormSpotifyTargets::MainFormSpotifyTargets(TMainForm& form) : form_(form) {
  GetFactory()->SetSpotifyTargets(this);
}

MainFormSpotifyTargets::~MainFormSpotifyTargets() { GetFactory()->SetSpotifyTargets(nullptr); }

void MainFormSpotifyTargets::SetSearchStreamingButtonsVisible(bool visible) {
  GetFactory()->GetSongSearchForm()->SetSpotifyButtonsVisible(visible);
}

void MainFormSpotifyTargets::EndLoginProgress(bool switchOff) {
  GetFactory()->GetSettingsForm()->Services().EndLoginProgress(switchOff);
}

void MainFormSpotifyTargets::AddSpotifyLibrary(const std::vector<TSongPtr>& songs) {
  form_.Library().Edits().AddSpotifyLibrary(songs);
}

// The streamed songs stay listed after a logout: they play again at the next login.
void MainFormSpotifyTargets::RemoveSpotifyLibrary() {}

void MainFormSpotifyTargets::ShowQueueHint(const QString& title, const QString& text, const QString& image,
                                           qint64 ms) {
  form_.ShowQueueHint(title, text, image, ms);
}

void MainFormSpotifyTargets::StreamedCoverArrived(const QString& fileName) {
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  covers->Lock();
  covers->ForgetSongCovers(fileName);
  covers->Unlock();
  if (TMyQueue* queue = form_.queue()) queue->Paint();
  if (TQuivLibraryControl* library = form_.libraryControl()) library->Repaint();
  if (TQuivSongControl* songs = form_.songControl()) songs->Repaint();
}
