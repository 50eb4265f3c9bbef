/*
 * Wraps a streaming album handle: Load takes a reference on it, the destructor gives it back, and
 * the name, loading state and cover are asked of the session's service, so the session must
 * outlive the album.
 */
#include "streaming/session/Album.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/Image.h"
#include "streaming/session/Session.h"

namespace Spotify {

Album::~Album() {
  if (handle_) session_->Service().albumRelease(handle_);
}

bool Album::Load(StreamingAlbum* album) {
  if (handle_) session_->Service().albumRelease(handle_);
  handle_ = album;
  if (handle_) session_->Service().albumAddRef(handle_);
  return true;
}

bool Album::IsLoading() { return !session_->Service().albumIsLoaded(handle_); }

QByteArray Album::GetName() {
  const char* name = session_->Service().albumName(handle_);
  return QByteArray(name ? name : "");
}

Image* Album::GetCover(int size) {
  if (IsLoading()) return nullptr;
  const std::uint8_t* imageId = session_->Service().albumCover(handle_, size);
  if (!imageId) return nullptr;
  Image* image = session_->CreateImage();
  // The caller gets no pointer after a failed load, so the image is deleted here.
  if (!image->Load(imageId)) {
    delete image;
    return nullptr;
  }
  return image;
}

}  // namespace Spotify
