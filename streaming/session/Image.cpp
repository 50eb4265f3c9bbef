/*
 * Creates a service image from an id, releases it, and hands out its bytes once loaded; the
 * session must outlive it.
 */
#include "streaming/session/Image.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/Session.h"

namespace Spotify {

// An override in a derived class is out of reach during destruction, so the call names Image's
// own.
Image::~Image() { Image::Unload(); }

bool Image::Load(const std::uint8_t* imageId) {
  Unload();
  handle_ = session_->Service().imageCreate(session_->GetHandle(), imageId);
  return handle_ != nullptr;
}

void Image::Unload() {
  if (!handle_) return;
  session_->Service().imageRelease(handle_);
  handle_ = nullptr;
}

bool Image::IsLoading() { return handle_ && !session_->Service().imageIsLoaded(handle_); }

const void* Image::GetData(std::size_t* size) {
  *size = 0;
  if (!handle_ || IsLoading()) return nullptr;
  return session_->Service().imageData(handle_, size);
}

}  // namespace Spotify
