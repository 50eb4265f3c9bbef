#include "mainwindow/MainFormPlaylistPartners.h"

#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/MainLibrary.h"
#include "library/MainLibrary.h"
#include "library/SongFromFile.h"
#include "mainwindow/TMainForm.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

TSongPtr MainFormPlaylistPartners::LibrarySong(const QString& path) {
  return form_.Library().Target().GetSong(path);
}

TSongPtr MainFormPlaylistPartners::SongFromFile(const QString& path) {
  // "0" lets the song find its root among the library's.
  return CreateSongFromFile(path, QStringLiteral("0"), QStringLiteral("0"),
                            PlayerSongFileContext(form_.Library().Roots()));
}

QStringList MainFormPlaylistPartners::RootPaths() { return form_.Library().Roots().GetRootPaths(true); }

QStringList MainFormPlaylistPartners::RootNames() { return form_.Library().Roots().GetRootNames(true); }

int MainFormPlaylistPartners::SongDuration(const TSongPtr& song) { return form_.Player().Start().GetSongDuration(song); }

PlaylistQueue* MainFormPlaylistPartners::Queue() { return form_.player_ ? &form_.player_->Queue() : nullptr; }

void MainFormPlaylistPartners::ShowMissingFileInfo(const TSongPtr& song) {
  form_.Player().Start().ShowMissingFileInfo(song);
}

// A video sounds without the engine: it counts too.
bool MainFormPlaylistPartners::SomethingPlaying() {
  TAudioHandler* engine = GetFactory()->GetAudioHandler();
  return (engine && engine->IsSomethingPlaying()) || form_.Player().Start().IsPlayingVideo();
}

void MainFormPlaylistPartners::NextSong() { form_.Player().Loop().nextButtonClick(); }

void MainFormPlaylistPartners::StopRadio(bool hidePanel) { form_.Player().Radio().StopRadio(hidePanel); }

QStringList MainFormPlaylistPartners::PlayedFiles() {
  const Player::List& counts = form_.Player().UsageList();
  QStringList files;
  files.reserve(counts.Count());
  for (int i = 0; i < counts.Count(); ++i) files << counts.Strings(i);
  return files;
}

TRefreshForm* MainFormPlaylistPartners::ProgressPanel() { return GetFactory()->GetRefreshForm(); }
