#include "mainwindow/MainFormSongSearchPartner.h"

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "mainwindow/TMainForm.h"
#include "network/TSpotifyThread.h"
#include "platform/log/Log.h"
#include "playback/PlayControl.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongAdmission.h"
#include "playback/SongStart.h"
#include "library/TSongSearchForm.h"
#include "settings/TSettingsForm.h"

QList<TSongPtr> MainFormSongSearchPartner::FindSongsMatching(const QString& text) {
  QList<TSongPtr> songs;
  form_.libraryControl()->FindSongsMatching(false, text, songs);
  return songs;
}

PlayCountIndex* MainFormSongSearchPartner::PlayCounts() { return &form_.songControl()->PlayCounts(); }

void MainFormSongSearchPartner::SelectSong(const TSongPtr& song) { form_.SelectSong(song); }

void MainFormSongSearchPartner::FocusLibrary() { form_.libraryControl()->setFocus(); }

bool MainFormSongSearchPartner::IsAllowedToAddSong(const TSongPtr& song) {
  return form_.Player().Admission().IsAllowedToAddSong(song);
}

int MainFormSongSearchPartner::GetSongDuration(const TSongPtr& song) {
  return form_.Player().Start().GetSongDuration(song);
}

void MainFormSongSearchPartner::ShowMissingFileInfo(const TSongPtr& song) {
  form_.Player().Start().ShowMissingFileInfo(song);
}

// Alone and never free of credit: a search pick costs a credit in credit mode.
void MainFormSongSearchPartner::AddToQueue(const TSongPtr& song, bool atTopNow) {
  form_.Player().Queue().AddSongsToQueueDelayed({song}, atTopNow, false);
}

void MainFormSongSearchPartner::PauseTick() { form_.DisableSecondTimer(); }

void MainFormSongSearchPartner::RunTickNow() { form_.secondTimerTimer(); }

void MainFormSongSearchPartner::ResumeTick() { form_.EnableSecondTimer(); }

bool MainFormSongSearchPartner::SongPlaying() { return form_.Player().Start().State().songPlaying; }

void MainFormSongSearchPartner::PlayNextSong() { form_.nextButtonClick(); }

bool MainFormSongSearchPartner::PreviewOn() { return GetFactory()->GetSettingsForm()->PreviewOn(); }

void MainFormSongSearchPartner::StartPreview(const TSongPtr& song) { form_.Player().Control().StartSongPreview(song); }

void MainFormSongSearchPartner::StopPreview() { form_.Player().Control().StopSongPreview(); }

bool MainFormSongSearchPartner::StreamingLoggedIn() { return GetFactory()->GetSpotifyThread()->IsLoggedIn(); }

// The window takes the songs when they come (TSongSearchForm::StreamingResults).
bool MainFormSongSearchPartner::StartStreamingRequest(StreamingRequest request, const QString& text) {
  TSpotifyThread* thread = GetFactory()->GetSpotifyThread();
  TSongSearchForm* window = GetFactory()->GetSongSearchForm();
  switch (request) {
    case StreamingRequest::TextSearch:
      return thread->Search(text, window);
    case StreamingRequest::TopHits:
      return thread->TopHits(window);
    case StreamingRequest::YourTopHits:
      return thread->YourTopHits(window);
  }
  return false;
}

void MainFormSongSearchPartner::PrefetchStreamedSong(const TSongPtr& song) {
  GetFactory()->GetSpotifyThread()->Prefetch(song);
}
