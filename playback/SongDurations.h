#pragma once
// The length of a song in seconds: the song's own field, else the duration cache (path ->
// five-digit seconds, sorted by path), else measured once and cached.

#include <QString>
#include <functional>

#include "core/TSong.h"
#include "core/TStringListEx.h"

class SongDurations {
 public:
  using List = TStringListEx<QString>;
  struct Hooks {
    // Seconds of a video file, 0 when unknown.
    std::function<int(const QString& path)> videoLength;
    // Seconds of an audio file; throws std::exception when no decoder opens it.
    std::function<int(const QString& path)> songLength;
    // The playback error box (message without the engine's error code).
    std::function<void(const QString& message)> errorMsg;
  };

  // list: sorted, duplicates ignored; not owned.
  SongDurations(List& list, Hooks hooks);

  // Seconds, 0 when they cannot be found. A song whose measuring failed is left untouched.
  int GetSongDuration(const TSongPtr& song);

 private:
  List& list_;
  Hooks hooks_;
};
