#pragma once
// The player's songs of scanned files: made with the player's tag option,
// its roots and translation, asking and filling the play times given.

#include "library/ScanSongCreator.h"

class DurationCache;
class MusicRoots;

class PlayerScanSongs final : public ScanSongCreator {
 public:
  // Both are kept, not owned, and outlive this.
  PlayerScanSongs(const MusicRoots& roots, DurationCache& durations) : roots_(roots), durations_(durations) {}

  TSongPtr CreateSong(const QString& path, const QString& rootPath, const QString& rootName,
                      const std::atomic<bool>& stop) override;

 private:
  const MusicRoots& roots_;
  DurationCache& durations_;
};
