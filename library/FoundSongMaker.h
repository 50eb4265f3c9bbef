#pragma once
// Makes the song of a file a folder walk found: root is the library root
// walked, path the file's. Called on the scan's tag-reading threads, several
// at once; none when the file gives no song.

#include <QString>

#include "core/TSong.h"

class FoundSongMaker {
 public:
  virtual ~FoundSongMaker() = default;
  virtual TSongPtr MakeSong(const QString& root, const QString& path) = 0;
};
