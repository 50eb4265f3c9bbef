#pragma once
// What one run of the cover-preloading thread walks and where it reports.

#include <QList>

#include "core/TSong.h"

class CoverCache;
class CoversLoadedSink;
class LibraryFillProbe;

struct CoverLoadWork {
  // A snapshot of the library's songs: shared handles, so a song the library
  // drops meanwhile stays alive until the walk has passed it.
  QList<TSongPtr> songs;
  int coverSize = 0;
  CoverCache* covers = nullptr;                    // not owned
  const LibraryFillProbe* playlistFill = nullptr;  // not owned; none: never waits
  // Told once the walk has ended; not owned; none: nobody is told.
  CoversLoadedSink* loaded = nullptr;
  // The pause between two looks at the playlist manager.
  int waitMs = 1000;
};
