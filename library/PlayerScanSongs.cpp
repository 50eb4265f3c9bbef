/*
 * Builds a context from the player's roots and play times, adds the caller's stop flag by address,
 * and lets CreateSongFromFile make the song.
 */
#include "library/PlayerScanSongs.h"

#include "library/SongFromFile.h"

TSongPtr PlayerScanSongs::CreateSong(const QString& path, const QString& rootPath, const QString& rootName,
                                     const std::atomic<bool>& stop) {
  SongFileContext context = PlayerSongFileContext(roots_, &durations_);
  context.stop = &stop;
  return CreateSongFromFile(path, rootPath, rootName, context);
}
