#pragma once
// A track of the service, held with a reference of its own while loaded.

#include "platform/streaming/StreamingHandles.h"
#include "streaming/session/PlayListElement.h"

namespace Spotify {

class Album;
class Artist;

class Track : public PlayListElement {
 public:
  explicit Track(Session* session) : PlayListElement(session) {}
  ~Track() override;

  virtual bool Load(StreamingTrack* track);
  virtual void Unload();

  bool HasChildren() override { return false; }
  int GetNumChildren() override { return 0; }
  PlayListElement* GetChild(int) override { return nullptr; }
  bool IsLoading(bool recursive) override;
  QByteArray GetName() override;
  int GetType() override { return kTrack; }
  void Dump(int indent) override;

  virtual int GetDuration();
  virtual int GetNumArtists();
  // New objects owned by the caller.
  virtual Artist* GetArtist(int index);
  virtual Album* GetAlbum();
  virtual StreamingTrack* GetHandle() const { return handle_; }

 private:
  StreamingTrack* handle_ = nullptr;
};

}  // namespace Spotify
