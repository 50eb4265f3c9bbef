/*
 * Takes a service reference on a streaming artist in Load and releases it in the destructor, so
 * the session must outlive the artist.
 */
#include "streaming/session/Artist.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/Session.h"

namespace Spotify {

Artist::~Artist() {
  if (handle_) session_->Service().artistRelease(handle_);
}

bool Artist::Load(StreamingArtist* artist) {
  if (handle_) session_->Service().artistRelease(handle_);
  handle_ = artist;
  if (handle_) session_->Service().artistAddRef(handle_);
  return true;
}

}  // namespace Spotify
