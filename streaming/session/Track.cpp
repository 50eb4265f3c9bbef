/*
 * Holds a service track with a reference from Load to Unload and asks the service for name,
 * duration, artists and album on every call. Nothing is cached, so data that arrives later shows
 * up by itself.
 */
#include "streaming/session/Track.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/Album.h"
#include "streaming/session/Artist.h"
#include "streaming/session/DebugLog.h"
#include "streaming/session/Session.h"

namespace Spotify {

Track::~Track() { Track::Unload(); }

bool Track::Load(StreamingTrack* track) {
  Unload();
  handle_ = track;
  GetSession()->Service().trackAddRef(handle_);
  return true;
}

// Clearing the handle makes a second call, such as the destructor's, do nothing.
void Track::Unload() {
  if (!handle_) return;
  GetSession()->Service().trackRelease(handle_);
  handle_ = nullptr;
}

bool Track::IsLoading(bool) { return !GetSession()->Service().trackIsLoaded(handle_); }

QByteArray Track::GetName() {
  const char* name = GetSession()->Service().trackName(handle_);
  return QByteArray(name ? name : "");
}

int Track::GetDuration() { return GetSession()->Service().trackDuration(handle_); }

int Track::GetNumArtists() { return GetSession()->Service().trackNumArtists(handle_); }

// Creates a new object on every call. The index goes to the service as given, so callers keep it
// below GetNumArtists.
Artist* Track::GetArtist(int index) {
  Artist* artist = GetSession()->CreateArtist();
  artist->Load(GetSession()->Service().trackArtist(handle_, index));
  return artist;
}

Album* Track::GetAlbum() {
  Album* album = GetSession()->CreateAlbum();
  album->Load(GetSession()->Service().trackAlbum(handle_));
  return album;
}

void Track::Dump(int indent) {
  // Milliseconds, with fractions of a second dropped: 215500 gives 215 seconds, printed as 3 mins
  // 35 secs.
  const int seconds = GetDuration() / 1000;
  DebugLog(indent, "Track [%s] [%d]mins [%d]secs", GetName().constData(), seconds / 60, seconds % 60);
}

}  // namespace Spotify
