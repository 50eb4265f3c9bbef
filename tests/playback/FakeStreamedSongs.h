#pragma once
// A stand-in for the streaming service: answers a streamed start as a test sets it and records the
// songs it was asked to play, stop and file.

#include <QList>
#include <atomic>

#include "playback/StreamedSongs.h"

class FakeStreamedSongs : public StreamedSongs {
 public:
  StreamedStart streamed{true, false};
  QList<TSongPtr> played;
  QList<TSongPtr> inserted;
  // The engine may stop everything from another thread.
  std::atomic<int> stops{0};

  StreamedStart PlayStreamed(const TSongPtr& song) override {
    played << song;
    return streamed;
  }
  void StopStreamed() override { ++stops; }
  void InsertSong(const TSongPtr& song) override { inserted << song; }
};
