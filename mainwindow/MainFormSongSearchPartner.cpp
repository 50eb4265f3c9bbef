/*
 * Serves the song search window's requests by passing each to the part of the player that can
 * answer it. Library searches go to the browser, admission, durations and previews to the
 * playback, and the tick and next-song commands to the main window. The streaming calls fetch the
 * thread and the search window from the factory each time, so no pointer to either is kept here.
 * No answer is stored either, so a caller that needs a fresh state has to ask again.
 */
#include "mainwindow/MainFormSongSearchPartner.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/PlayControl.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongAdmission.h"
#include "playback/SongStart.h"
#include "library/TSongSearchForm.h"
#include "settings/TSettingsForm.h"
#include "streaming/thread/TSpotifyThread.h"

QList<TSongPtr> MainFormSongSearchPartner::FindSongsMatching(const QString& text) {
  QList<TSongPtr> songs;
  // The list goes in empty for the browser to fill, so an empty result means that it put nothing
  // in.
  browser_.FindSongsMatching(false, text, songs);
  return songs;
}

qsizetype MainFormSongSearchPartner::PrepareSearch() { return browser_.PrepareSearch(false); }

// This is the address of an object held elsewhere: never null, and not the caller's to delete.
PlayCountIndex* MainFormSongSearchPartner::PlayCounts() { return &songs_.PlayCounts(); }

void MainFormSongSearchPartner::SelectSong(const TSongPtr& song) { window_.SelectSong(song); }

void MainFormSongSearchPartner::FocusLibrary() { browser_.setFocus(); }

bool MainFormSongSearchPartner::IsAllowedToAddSong(const TSongPtr& song) {
  return player_.Admission().IsAllowedToAddSong(song);
}

int MainFormSongSearchPartner::GetSongDuration(const TSongPtr& song) {
  return player_.Start().GetSongDuration(song);
}

void MainFormSongSearchPartner::ShowMissingFileInfo(const TSongPtr& song) {
  player_.Start().ShowMissingFileInfo(song);
}

// Alone and never free of credit: a search pick costs a credit in credit mode.
void MainFormSongSearchPartner::AddToQueue(const TSongPtr& song, bool atTopNow) {
  window_.Player().Queue().AddSongsToQueueDelayed({song}, atTopNow, false);
}

void MainFormSongSearchPartner::PauseTick() { window_.DisableSecondTimer(); }

// Calls the tick's handler directly, so the work is done within this call instead of at the
// timer's next timeout.
void MainFormSongSearchPartner::RunTickNow() { window_.secondTimerTimer(); }

void MainFormSongSearchPartner::ResumeTick() { window_.EnableSecondTimer(); }

bool MainFormSongSearchPartner::SongPlaying() { return player_.Start().State().songPlaying; }

void MainFormSongSearchPartner::PlayNextSong() { window_.nextButtonClick(); }

bool MainFormSongSearchPartner::PreviewOn() { return settings_.PreviewOn(); }

void MainFormSongSearchPartner::StartPreview(const TSongPtr& song) {
  player_.Control().StartSongPreview(song);
}

void MainFormSongSearchPartner::StopPreview() { player_.Control().StopSongPreview(); }

bool MainFormSongSearchPartner::StreamingLoggedIn() { return GetFactory()->GetSpotifyThread()->IsLoggedIn(); }

// The window takes the songs when they come (TSongSearchForm::StreamingResults).
bool MainFormSongSearchPartner::StartStreamingRequest(StreamingRequest request, const QString& text) {
  TQuivFactory& factory = *GetFactory();
  TSpotifyThread* thread = factory.GetSpotifyThread();
  TSongSearchForm* window = factory.GetSongSearchForm();
  // Only TextSearch uses the text; the other two requests ignore it. The thread's own answer is
  // returned in each case.
  switch (request) {
    case StreamingRequest::TextSearch:
      return thread->Search(text, window);
    case StreamingRequest::TopHits:
      return thread->TopHits(window);
    case StreamingRequest::YourTopHits:
      return thread->YourTopHits(window);
  }
  // Reached only by a request value outside the three cases; the thread has then been asked for
  // nothing.
  return false;
}

void MainFormSongSearchPartner::PrefetchStreamedSong(const TSongPtr& song) {
  GetFactory()->GetSpotifyThread()->Prefetch(song);
}
