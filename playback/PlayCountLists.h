#pragma once
// The songs' play counts and measured lengths, as usage.db and duration.db hold them. The jukebox
// owns them and reads and writes their files; the player counts and measures into them, and the
// library's scans measure into the durations.

#include <QString>
#include <mutex>

#include "core/TStringListEx.h"

struct PlayCountLists {
  using List = TStringListEx<QString>;

  PlayCountLists() {
    durations.SetSorted(true);
    durations.SetDuplicates(TDuplicates::dupIgnore);
  }

  // Song path -> five-digit play count, ascending by count.
  List usage;
  // Song path -> five-digit seconds, sorted by path, duplicates ignored.
  List durations;
  // Held for every look-up in and change of durations: the library's folder
  // scan reads and extends them from its tag-reading threads while the player
  // measures the songs it starts.
  std::mutex durationsLock;
};
