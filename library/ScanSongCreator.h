#pragma once
// Makes the song of a file a folder scan found, in the library root named
// rootName at rootPath. Called on the scanner's tag-reading threads, several
// at once; stop is set when the scan is stopped, and a long tag read then
// ends early.

#include <QString>
#include <atomic>

#include "core/TSong.h"

class ScanSongCreator {
 public:
  virtual ~ScanSongCreator() = default;
  virtual TSongPtr CreateSong(const QString& path, const QString& rootPath, const QString& rootName,
                              const std::atomic<bool>& stop) = 0;
};
