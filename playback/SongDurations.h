#pragma once
// The length of a song in seconds: the song's own field, else the duration cache (path ->
// five-digit seconds, sorted by path), else measured once and cached.

#include <QString>
#include <mutex>

#include "core/TSong.h"
#include "core/TStringListEx.h"
#include "playback/SongLengthSource.h"

class SongDurations {
 public:
  using List = TStringListEx<QString>;

  // list: sorted, duplicates ignored, looked up and extended only under lock (other threads
  // share it); list, lock and lengths are not owned.
  SongDurations(List& list, std::mutex& lock, SongLengthSource& lengths);

  // Seconds, 0 when they cannot be found. A song whose measuring failed is left untouched.
  int GetSongDuration(const TSongPtr& song);

 private:
  List& list_;
  std::mutex& lock_;
  SongLengthSource& lengths_;
};
