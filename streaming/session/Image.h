#pragma once
// A picture of the service (an album cover), loading until the service has
// its bytes.

#include <cstddef>

#include "platform/streaming/StreamingHandles.h"

namespace Spotify {

class Session;

class Image {
 public:
  explicit Image(Session* session) : session_(session) {}
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  virtual bool Load(const std::uint8_t* imageId);
  virtual void Unload();
  virtual bool IsLoading();
  // No bytes and size 0 while there is no image or it still loads.
  virtual const void* GetData(std::size_t* size);

 private:
  StreamingImage* handle_ = nullptr;
  Session* session_;
};

}  // namespace Spotify
