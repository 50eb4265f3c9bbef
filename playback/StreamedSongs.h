#pragma once
// The streaming service as the playback uses it: a streamed song starts there, stops there when the
// engine stops everything, and one the service just added to the own playlist is filed in the
// library. GUI thread, except StopStreamed (any thread).

#include "core/TSong.h"

class StreamedSongs {
 public:
  // What the streaming service made of a streamed song.
  struct StreamedStart {
    bool taken = false;          // the stream started
    bool newToPlaylist = false;  // the browser should list it
  };

  virtual ~StreamedSongs() = default;

  virtual StreamedStart PlayStreamed(const TSongPtr& song) = 0;
  // The engine stopped all playback: the service stops its song too.
  virtual void StopStreamed() = 0;
  // The library files a streamed song it did not know.
  virtual void InsertSong(const TSongPtr& song) = 0;
};
