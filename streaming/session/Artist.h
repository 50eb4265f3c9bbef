#pragma once
// An artist of the service, held with a reference of its own while loaded.

#include "platform/streaming/StreamingHandles.h"

namespace Spotify {

class Session;

class Artist {
 public:
  explicit Artist(Session* session) : session_(session) {}
  virtual ~Artist();
  Artist(const Artist&) = delete;
  Artist& operator=(const Artist&) = delete;

  bool Load(StreamingArtist* artist);
  StreamingArtist* GetHandle() const { return handle_; }

 private:
  StreamingArtist* handle_ = nullptr;
  Session* session_;
};

}  // namespace Spotify
