#pragma once
// What the song list asks of the playback side for the pre-listen buttons: the
// list only says start and stop; the playback side owns the stream.

#include "core/TSong.h"

class SongPreview {
 public:
  virtual ~SongPreview() = default;
  // Plays the song's file on the preview device, ending any pre-listen first.
  virtual void StartSongPreview(const TSongPtr& song) = 0;
  // Ends the pre-listen; harmless when none plays.
  virtual void StopSongPreview() = 0;
};
