/*
 * Links the playlist manager to the library for songs and roots, and to the player for the queue,
 * the playing song, the radio and the play counts. A path can become a song in two ways:
 * LibrarySong looks it up in the library, while SongFromFile builds one from the file with the
 * library's roots and duration cache. The progress panel comes from the factory.
 */
#include "jukebox/partners/JukeboxPlaylistPartners.h"

#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/MainLibrary.h"
#include "library/SongFromFile.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"

TSongPtr JukeboxPlaylistPartners::LibrarySong(const QString& path) { return library_.Target().GetSong(path); }

TSongPtr JukeboxPlaylistPartners::SongFromFile(const QString& path) {
  // "0" lets the song find its root among the library's.
  return CreateSongFromFile(path, QStringLiteral("0"), QStringLiteral("0"),
                            PlayerSongFileContext(library_.Roots(), &library_.Durations()));
}

QStringList JukeboxPlaylistPartners::RootPaths() { return library_.Roots().GetRootPaths(true); }

QStringList JukeboxPlaylistPartners::RootNames() { return library_.Roots().GetRootNames(true); }

int JukeboxPlaylistPartners::SongDuration(const TSongPtr& song) {
  return player_.Start().GetSongDuration(song);
}

// The player's own queue, not a copy: what the playlist manager changes in it, the player plays.
PlaylistQueue* JukeboxPlaylistPartners::Queue() { return &player_.Queue(); }

void JukeboxPlaylistPartners::ShowMissingFileInfo(const TSongPtr& song) {
  player_.Start().ShowMissingFileInfo(song);
}

// A video sounds without the engine: it counts too.
bool JukeboxPlaylistPartners::SomethingPlaying() {
  // The engine is asked first; the video check matters only when the engine is silent.
  return player_.Engine().IsSomethingPlaying() || player_.Start().IsPlayingVideo();
}

void JukeboxPlaylistPartners::NextSong() { player_.Loop().nextButtonClick(); }

void JukeboxPlaylistPartners::StopRadio(bool hidePanel) { player_.Radio().StopRadio(hidePanel); }

// Copies the paths out of the play-count list in its present order, leaving the counts behind.
// Later changes to that list do not reach the copy, and an empty list gives an empty result.
QStringList JukeboxPlaylistPartners::PlayedFiles() {
  const Player::List& counts = player_.UsageList();
  QStringList files;
  files.reserve(counts.Count());
  for (int i = 0; i < counts.Count(); ++i) files << counts.Strings(i);
  return files;
}

TRefreshForm* JukeboxPlaylistPartners::ProgressPanel() { return factory_.GetRefreshForm(); }
