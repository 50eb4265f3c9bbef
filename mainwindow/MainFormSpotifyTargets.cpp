#include "mainwindow/MainFormSpotifyTargets.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "library/MainLibrary.h"
#include "library/TCoverHandler.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/WindowMessages.h"
#include "playback/TMyQueue.h"
#include "settings/ServicePages.h"
#include "settings/TSettingsForm.h"

MainFormSpotifyTargets::MainFormSpotifyTargets(WindowMessages& messages, MainLibrary& library,
                                               TSettingsForm& settings, TMyQueue& queue,
                                               TQuivLibraryControl& browser, TQuivSongControl& songs)
    : messages_(messages),
      library_(library),
      settings_(settings),
      queue_(queue),
      browser_(browser),
      songs_(songs) {
  GetFactory()->SetSpotifyTargets(this);
}

MainFormSpotifyTargets::~MainFormSpotifyTargets() { GetFactory()->SetSpotifyTargets(nullptr); }

void MainFormSpotifyTargets::SetSearchStreamingButtonsVisible(bool visible) {
  GetFactory()->GetSongSearchForm()->SetSpotifyButtonsVisible(visible);
}

void MainFormSpotifyTargets::EndLoginProgress(bool switchOff) {
  settings_.Services().EndLoginProgress(switchOff);
}

void MainFormSpotifyTargets::AddSpotifyLibrary(const std::vector<TSongPtr>& songs) {
  library_.Edits().AddSpotifyLibrary(songs);
}

// The streamed songs stay listed after a logout: they play again at the next login.
void MainFormSpotifyTargets::RemoveSpotifyLibrary() {}

void MainFormSpotifyTargets::ShowQueueHint(const QString& title, const QString& text, const QString& image,
                                           qint64 ms) {
  messages_.ShowQueueHint(title, text, image, ms);
}

void MainFormSpotifyTargets::StreamedCoverArrived(const QString& fileName) {
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  covers->Lock();
  covers->ForgetSongCovers(fileName);
  covers->Unlock();
  queue_.Paint();
  browser_.Repaint();
  songs_.Repaint();
}
