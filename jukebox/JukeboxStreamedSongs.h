#pragma once
// The streaming service as the playback uses it: the factory's streaming thread, made at the first
// streamed song, and the library that files a streamed song new to the own playlist. Owned by the
// jukebox, made before the playback that uses it and kept as long.

#include "playback/StreamedSongs.h"

class LibraryEdits;
class TQuivFactory;

class JukeboxStreamedSongs : public StreamedSongs {
 public:
  // Both outlive this.
  JukeboxStreamedSongs(TQuivFactory& factory, LibraryEdits& edits) : factory_(factory), edits_(edits) {}

  StreamedStart PlayStreamed(const TSongPtr& song) override;
  void StopStreamed() override;
  void InsertSong(const TSongPtr& song) override;

 private:
  TQuivFactory& factory_;
  LibraryEdits& edits_;
};
