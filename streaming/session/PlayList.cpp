/*
 * Keeps one service playlist as a list of Track objects that it owns. Load takes a reference,
 * registers the callback table with the object as user data, and then either builds the tracks at
 * once or waits for the state-changed callback to do so. Unload takes all of that back and also
 * runs from the destructor. The other notifications go to virtual handlers that are empty in the
 * base class, so the track list shows the playlist as it was at the last rebuild.
 */
#include "streaming/session/PlayList.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/DebugLog.h"
#include "streaming/session/Session.h"
#include "streaming/session/Track.h"

namespace Spotify {

namespace {

PlayList& PlayListOf(void* userdata) { return *static_cast<PlayList*>(userdata); }

// The lambdas capture nothing, so they convert to plain function pointers and find their object
// through userdata alone. Adding and removing the callbacks both pass this table's address
// together with the object.
const StreamingPlaylistCallbacks kPlayListCallbacks = {
    [](StreamingPlaylist*, StreamingTrack* const* tracks, int count, int position, void* userdata) {
      PlayListOf(userdata).OnTracksAdded(tracks, count, position);
    },
    [](StreamingPlaylist*, const int* positions, int count, void* userdata) {
      PlayListOf(userdata).OnTracksRemoved(positions, count);
    },
    [](StreamingPlaylist*, const int* positions, int count, int newPosition, void* userdata) {
      PlayListOf(userdata).OnTracksMoved(positions, count, newPosition);
    },
    [](StreamingPlaylist*, void* userdata) { PlayListOf(userdata).OnPlaylistRenamed(); },
    [](StreamingPlaylist*, void* userdata) { PlayListOf(userdata).OnPlaylistStateChanged(); },
    [](StreamingPlaylist*, bool done, void* userdata) {
      PlayListOf(userdata).OnPlaylistUpdateInProgress(done);
    },
    [](StreamingPlaylist*, void* userdata) { PlayListOf(userdata).OnPlaylistMetadataUpdated(); },
    [](StreamingPlaylist*, int position, StreamingUser* user, int when, void* userdata) {
      PlayListOf(userdata).OnTrackCreatedChanged(position, user, when);
    },
    [](StreamingPlaylist*, int position, bool seen, void* userdata) {
      PlayListOf(userdata).OnTrackSeenChanged(position, seen);
    },
    [](StreamingPlaylist*, const char* description, void* userdata) {
      PlayListOf(userdata).OnDescriptionChanged(description);
    },
    [](StreamingPlaylist*, const std::uint8_t* imageId, void* userdata) {
      PlayListOf(userdata).OnImageChanged(imageId);
    },
};

}  // namespace

PlayList::~PlayList() { PlayList::Unload(); }

bool PlayList::Load(StreamingPlaylist* playlist) {
  // Drops the callbacks, reference and tracks of an earlier playlist, which would be left behind
  // once handle_ is overwritten.
  Unload();
  StreamingService& service = GetSession()->Service();
  handle_ = playlist;
  service.playlistAddRef(handle_);
  // Registered before the loaded check, so a load that completes after the check still has a
  // callback to report to.
  service.playlistAddCallbacks(handle_, &kPlayListCallbacks, this);
  if (service.playlistIsLoaded(handle_))
    RebuildTracks();
  else
    loading_ = true;
  return true;
}

void PlayList::Unload() {
  if (handle_) {
    StreamingService& service = GetSession()->Service();
    // Callbacks go first, while the reference still keeps the handle valid.
    service.playlistRemoveCallbacks(handle_, &kPlayListCallbacks, this);
    service.playlistRelease(handle_);
    handle_ = nullptr;
  }
  DeleteTracks();
  loading_ = false;
}

// Each Track gives its service reference back through the session, so the session must outlive the
// playlist. Pointers obtained from GetTrack dangle afterwards.
void PlayList::DeleteTracks() {
  for (Track* track : tracks_) delete track;
  tracks_.clear();
}

PlayListElement* PlayList::GetChild(int index) { return GetTrack(index); }

// Tracks have no children, hence the false passed on. For a loaded playlist with one track still
// lacking its data, IsLoading(false) is false and IsLoading(true) is true.
bool PlayList::IsLoading(bool recursive) {
  if (loading_) return true;
  if (!recursive) return false;
  for (Track* track : tracks_)
    if (track->IsLoading(false)) return true;
  return false;
}

QByteArray PlayList::GetName() {
  const char* name = GetSession()->Service().playlistName(handle_);
  return QByteArray(name ? name : "");
}

int PlayList::GetNumTracks() { return static_cast<int>(tracks_.size()); }

// With 3 tracks, 0 to 2 are valid; -1 and 3 give null.
Track* PlayList::GetTrack(int index) {
  if (index < 0 || index >= GetNumTracks()) return nullptr;
  return tracks_[static_cast<std::size_t>(index)];
}

void PlayList::OnPlaylistStateChanged() {
  if (loading_ && GetSession()->Service().playlistIsLoaded(handle_)) {
    // Cleared first, so later state changes do not rebuild the list again.
    loading_ = false;
    RebuildTracks();
  }
}

void PlayList::RebuildTracks() {
  DeleteTracks();
  StreamingService& service = GetSession()->Service();
  const int count = service.playlistNumTracks(handle_);
  for (int index = 0; index < count; ++index) {
    Track* track = GetSession()->CreateTrack();
    track->Load(service.playlistTrack(handle_, index));
    track->SetParent(this);
    tracks_.push_back(track);
  }
}

void PlayList::Dump(int indent) {
  DebugLog(indent, "PlayList [%s]", GetName().constData());
  for (Track* track : tracks_) track->Dump(indent + 1);
}

}  // namespace Spotify
