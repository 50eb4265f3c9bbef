#pragma once
// An album of the service, held with a reference of its own while loaded.

#include <QByteArray>

#include "platform/streaming/StreamingHandles.h"

namespace Spotify {

class Image;
class Session;

class Album {
 public:
  explicit Album(Session* session) : session_(session) {}
  virtual ~Album();
  Album(const Album&) = delete;
  Album& operator=(const Album&) = delete;

  virtual bool Load(StreamingAlbum* album);
  virtual bool IsLoading();
  virtual QByteArray GetName();
  // A new image owned by the caller, or null when there is no cover yet.
  virtual Image* GetCover(int size);
  StreamingAlbum* GetHandle() const { return handle_; }

 private:
  StreamingAlbum* handle_ = nullptr;
  Session* session_;
};

}  // namespace Spotify
