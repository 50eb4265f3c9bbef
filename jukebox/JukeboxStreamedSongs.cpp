#include "jukebox/JukeboxStreamedSongs.h"

#include "core/TQuivFactory.h"
#include "library/LibraryEdits.h"
#include "streaming/thread/TSpotifyThread.h"

StreamedSongs::StreamedStart JukeboxStreamedSongs::PlayStreamed(const TSongPtr& song) {
  const TSpotifyThread::StreamedPlay play = factory_.GetSpotifyThread()->PlayStreamed(song);
  return {play.started, play.newToPlaylist};
}

// Only when a streaming thread exists: stopping everything never makes one.
void JukeboxStreamedSongs::StopStreamed() {
  if (factory_.HasSpotifyThread()) factory_.GetSpotifyThread()->Stop();
}

// A streamed song new to the own playlist is filed in the library.
void JukeboxStreamedSongs::InsertSong(const TSongPtr& song) { edits_.InsertSong(song); }
