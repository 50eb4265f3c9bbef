#pragma once
// The player's session with the streaming service: keeps the user's own
// playlist "The Qorvane" and its songs, and passes the decoded sound and the
// end of a track to the thread that owns it.
//
// The own playlist is settled once a login has succeeded and the account's
// playlist container has loaded: found by name (ASCII letters in any case) or
// else made, once. Callers hold the thread's session lock, except for the two
// audio handlers, which never touch the session's state.

#include <QString>
#include <vector>

#include "core/TSong.h"
#include "streaming/session/Session.h"

class SpotifySessionEvents;

namespace Spotify {

class QuivSpotifySession : public Session {
 public:
  static constexpr const char* kOwnPlaylistName = "The Qorvane";

  QuivSpotifySession(StreamingService& service, SpotifySessionEvents& events);
  ~QuivSpotifySession() override;

  // Forgets the own playlist, then logs out and lets the service session go.
  void Shutdown() override;
  // Runs the service's events, then settles the own playlist when it is due.
  void ProcessEvents() override;
  void OnLoggedIn(int error) override;
  int OnMusicDelivery(const StreamingAudioFormat* format, const void* frames, int frameCount) override;
  void OnEndOfTrack() override;

  // Until a successful login has found or made the own playlist.
  bool OwnPlaylistPending() const { return ownPlaylistPending_; }
  bool HasOwnPlaylist() const { return ownPlaylist_ != nullptr; }
  const std::vector<TSongPtr>& GetOwnPlaylistSongs() const { return ownPlaylistSongs_; }
  bool InOwnPlaylist(const QString& fileName) const;
  // Appends the track to the own playlist; 13 without one, else the service's code. A track
  // added joins the own playlist's songs as song.
  int AddTrackToOwnPlaylist(StreamingTrack* track, const TSongPtr& song);

  // Plain byte comparison, ASCII letters folded.
  static bool IsOwnPlaylistName(const char* name);

 private:
  void ForgetOwnPlaylist();
  void SettleOwnPlaylist();

  SpotifySessionEvents& events_;
  bool ownPlaylistPending_ = false;
  StreamingPlaylist* ownPlaylist_ = nullptr;  // a reference of its own
  std::vector<TSongPtr> ownPlaylistSongs_;
};

}  // namespace Spotify
