/*
 * Passes audio and end-of-track callbacks to the event sink and looks after one playlist of the
 * program's own in the user's container. A successful login marks that playlist as pending, and
 * each ProcessEvents then tries to find or create it until the service has loaded what is needed.
 * Its songs are kept in a list that InOwnPlaylist searches and AddTrackToOwnPlaylist extends.
 */
#include "streaming/thread/QuivSpotifySession.h"

#include <cstring>

#include "platform/streaming/StreamingService.h"
#include "streaming/thread/SpotifySessionEvents.h"
#include "streaming/thread/SpotifyTrackSong.h"

namespace Spotify {

QuivSpotifySession::QuivSpotifySession(StreamingService& service, SpotifySessionEvents& events)
    : Session(service), events_(events) {}

QuivSpotifySession::~QuivSpotifySession() { QuivSpotifySession::Shutdown(); }

void QuivSpotifySession::Shutdown() {
  // Releases the playlist while the session still exists. It also clears the pending flag, so the
  // ProcessEvents call inside Session::Shutdown does not look the playlist up again.
  ForgetOwnPlaylist();
  Session::Shutdown();
}

void QuivSpotifySession::ProcessEvents() {
  Session::ProcessEvents();
  // Runs after the base pass, whose callbacks may have just reported the login.
  if (ownPlaylistPending_) SettleOwnPlaylist();
}

// A failed login has no container to look in; one that succeeded may not have loaded its
// container yet, and adding a playlist then would put another "The Qorvane" beside the user's.
void QuivSpotifySession::OnLoggedIn(int error) {
  ForgetOwnPlaylist();
  ownPlaylistPending_ = error == StreamingCode::kOk;
}

void QuivSpotifySession::ForgetOwnPlaylist() {
  if (ownPlaylist_) Service().playlistRelease(ownPlaylist_);
  ownPlaylist_ = nullptr;
  ownPlaylistSongs_.clear();
  ownPlaylistPending_ = false;
}

// Ignores case for ASCII letters only, and both names must end together: if "Mix" is wanted, "mIX"
// matches and "Mix 2" does not.
bool QuivSpotifySession::IsOwnPlaylistName(const char* name) {
  if (!name) return false;
  const char* wanted = kOwnPlaylistName;
  for (; *name && *wanted; ++name, ++wanted) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(*name) != fold(*wanted)) return false;
  }
  return *name == '\0' && *wanted == '\0';
}

void QuivSpotifySession::SettleOwnPlaylist() {
  StreamingService& service = Service();
  StreamingPlaylistContainer* container = service.sessionPlaylistContainer(GetHandle());
  // The pending flag stays set, so the next pass tries again.
  if (!container || !service.containerIsLoaded(container)) return;
  StreamingPlaylist* found = nullptr;
  const int entries = service.containerNumPlaylists(container);
  // The first match wins, including one inside a folder, because the entries are a flat list.
  for (int index = 0; index < entries && !found; ++index) {
    if (service.containerEntryType(container, index) != StreamingCode::kEntryPlaylist) continue;
    StreamingPlaylist* playlist = service.containerPlaylist(container, index);
    if (playlist && IsOwnPlaylistName(service.playlistName(playlist))) found = playlist;
  }
  if (found && !service.playlistIsLoaded(found)) return;  // its tracks come with a later pass
  // No retry from here on: if creating the playlist fails, there is none until the next login.
  ownPlaylistPending_ = false;
  if (!found) {
    found = service.containerAddNewPlaylist(container, kOwnPlaylistName);
    if (!found) return;
  }
  service.playlistAddRef(found);
  ownPlaylist_ = found;
  const int tracks = service.playlistNumTracks(found);
  for (int index = 0; index < tracks; ++index) {
    // Tracks that yield no song are skipped, so positions in this list need not match the
    // service's.
    if (TSongPtr song = PlayableTrackToSong(service, GetHandle(), service.playlistTrack(found, index)))
      ownPlaylistSongs_.push_back(std::move(song));
  }
}

bool QuivSpotifySession::InOwnPlaylist(const QString& fileName) const {
  for (const TSongPtr& song : ownPlaylistSongs_)
    if (song->GetFileName() == fileName) return true;
  return false;
}

int QuivSpotifySession::AddTrackToOwnPlaylist(StreamingTrack* track, const TSongPtr& song) {
  if (!ownPlaylist_) return StreamingCode::kInvalidArgument;
  StreamingService& service = Service();
  // The current count as position appends: with 12 tracks the new one goes in at 12.
  const int error = service.playlistAddTracks(ownPlaylist_, &track, 1, service.playlistNumTracks(ownPlaylist_),
                                              GetHandle());
  // The list grows only once the service has accepted the track, so a failed add is not reported
  // as present.
  if (error == StreamingCode::kOk && song) ownPlaylistSongs_.push_back(song);
  return error;
}

// Takes no frames without a format or with an empty delivery; otherwise the sink decides how many
// were taken.
int QuivSpotifySession::OnMusicDelivery(const StreamingAudioFormat* format, const void* frames, int frameCount) {
  if (frameCount <= 0 || !format) return 0;
  return events_.MusicDelivered(format->channels, format->sampleRate, frameCount, frames);
}

void QuivSpotifySession::OnEndOfTrack() { events_.TrackEnded(); }

}  // namespace Spotify
