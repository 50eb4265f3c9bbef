/*
 * Passes the playlist manager's calls to the parts of the player that already do the work: the
 * library for songs and roots, the song start for durations and missing files, the loop and the
 * radio for control. Queue and progress panel are lent as pointers, while root lists and played
 * files are handed over as lists of strings.
 */
#include "mainwindow/MainFormPlaylistPartners.h"

#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/MainLibrary.h"
#include "library/MainLibrary.h"
#include "library/MainLibrary.h"
#include "library/SongFromFile.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

TSongPtr MainFormPlaylistPartners::LibrarySong(const QString& path) {
  return library_.Target().GetSong(path);
}

TSongPtr MainFormPlaylistPartners::SongFromFile(const QString& path) {
  // "0" lets the song find its root among the library's.
  return CreateSongFromFile(path, QStringLiteral("0"), QStringLiteral("0"),
                            PlayerSongFileContext(library_.Roots()));
}

// Asked for with the same flag as RootNames, so that the two lists can be read side by side.
QStringList MainFormPlaylistPartners::RootPaths() { return library_.Roots().GetRootPaths(true); }

QStringList MainFormPlaylistPartners::RootNames() { return library_.Roots().GetRootNames(true); }

int MainFormPlaylistPartners::SongDuration(const TSongPtr& song) {
  return player_.Start().GetSongDuration(song);
}

// The address of the player's own queue: it is never null and must not be deleted by the caller.
PlaylistQueue* MainFormPlaylistPartners::Queue() { return &player_.Queue(); }

void MainFormPlaylistPartners::ShowMissingFileInfo(const TSongPtr& song) {
  player_.Start().ShowMissingFileInfo(song);
}

// A video sounds without the engine: it counts too.
bool MainFormPlaylistPartners::SomethingPlaying() {
  return player_.Engine().IsSomethingPlaying() || player_.Start().IsPlayingVideo();
}

// Runs the next button's handler, so the playlist manager skips a song the way that button does.
void MainFormPlaylistPartners::NextSong() { player_.Loop().nextButtonClick(); }

void MainFormPlaylistPartners::StopRadio(bool hidePanel) { player_.Radio().StopRadio(hidePanel); }

QStringList MainFormPlaylistPartners::PlayedFiles() {
  const Player::List& counts = player_.UsageList();
  QStringList files;
  files.reserve(counts.Count());
  // Copied in the list's own order, so later changes to the player's list do not touch the result;
  // an empty list gives an empty result.
  for (int i = 0; i < counts.Count(); ++i) files << counts.Strings(i);
  return files;
}

TRefreshForm* MainFormPlaylistPartners::ProgressPanel() { return factory_.GetRefreshForm(); }
