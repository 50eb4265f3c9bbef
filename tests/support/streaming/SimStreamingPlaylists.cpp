// The simulated service's playlist container and playlists: they load one
// process-events call after they are needed, the container first and its
// playlists one call later, and changes persist in the settings folder.

#include <algorithm>
#include <cstring>

#include "tests/support/streaming/SimHandles.h"
#include "tests/support/streaming/SimStreamingService.h"

namespace {

// Drops each entry whose callback table and user data both match, so a pair registered twice goes
// in one call, while the same table with other user data stays. No match leaves the list as it is.
// Both callers hold mutex_ around it.
template <typename Entry, typename Callbacks>
void RemoveCallbacks(std::vector<Entry>& entries, const Callbacks* callbacks, void* userdata) {
  entries.erase(
      std::remove_if(entries.begin(), entries.end(),
                     [&](const Entry& e) { return e.callbacks == callbacks && e.userdata == userdata; }),
      entries.end());
}

}  // namespace

// Turns each entry into one slot at the same position, so an index into the entry list is also the
// index the container calls take. It takes no lock itself: CompleteLogin holds mutex_, which also
// guards nextFolderId_. The result is handed out still unloaded, and LoadContainer marks it later.
std::unique_ptr<StreamingPlaylistContainer> SimStreamingService::MakeContainer(
    const std::vector<SimContainerEntry>& entries) {
  auto container = std::make_unique<StreamingPlaylistContainer>();
  for (const SimContainerEntry& entry : entries) {
    SimContainerSlot slot;
    slot.type = entry.type;
    if (entry.type == StreamingCode::kEntryPlaylist) {
      slot.playlist = std::make_unique<StreamingPlaylist>();
      slot.playlist->name = entry.name;
      for (const QByteArray& id : entry.trackIds) {
        const int index = catalogue_.TrackIndexOf(id);
        // Ids the catalogue lacks are skipped, so three ids with one unknown make a playlist of
        // two tracks. The pointers are borrowed; tracks_ keeps the ownership.
        if (index >= 0) slot.playlist->tracks.push_back(tracks_[static_cast<std::size_t>(index)].get());
      }
    } else if (entry.type == StreamingCode::kEntryFolderStart) {
      slot.folderName = entry.name;
      // The counter belongs to the service, not the container, so the same folder gets a new id at
      // the next login. It starts at 1, which keeps 0 for containerFolderId's bad-index answer.
      slot.folderId = nextFolderId_++;
    }
    container->entries.push_back(std::move(slot));
  }
  return container;
}

// Runs as a pending event queued by CompleteLogin. The listeners are copied under the lock and
// called after it is released, so a callback may add or remove listeners without upsetting the
// loop. A listener removed by an earlier callback in the same round is still called from the copy.
void SimStreamingService::LoadContainer(StreamingSession* session, StreamingPlaylistContainer* container) {
  std::vector<SimCallbackEntry<StreamingPlaylistContainer, StreamingContainerCallbacks>> listeners;
  {
    std::lock_guard lock(mutex_);
    // Nothing is queued again here, so a container that meets this fault stays unloaded, and so do
    // its playlists, until another login builds a new one.
    if (faults_.unreachable) return;
    container->loaded = true;
    listeners = container->callbacks;
    // The running call is already counted, so a container loaded in call 5 has its playlists
    // loaded in call 6. The raw pointer outlives a new login in between, because CompleteLogin
    // retires the old container instead of destroying it.
    Schedule(session, 1, [this, container] { LoadPlaylists(container); });
  }
  for (const auto& listener : listeners)
    if (listener.callbacks->containerLoaded)
      listener.callbacks->containerLoaded(container, listener.userdata);
}

void SimStreamingService::LoadPlaylists(StreamingPlaylistContainer* container) {
  std::vector<std::pair<StreamingPlaylist*, SimCallbackEntry<StreamingPlaylist, StreamingPlaylistCallbacks>>>
      listeners;
  {
    std::lock_guard lock(mutex_);
    for (SimContainerSlot& slot : container->entries) {
      // Folder slots have no playlist. One made by containerAddNewPlaylist is loaded from birth,
      // so its listeners get no state change from here.
      if (!slot.playlist || slot.playlist->loaded) continue;
      slot.playlist->loaded = true;
      // Tracks are shared across the service, so this marks them loaded for other playlists and
      // sessions too, without waiting for loadRequested.
      for (StreamingTrack* track : slot.playlist->tracks) track->loaded = true;
      // Each listener is paired with its playlist because the calls come after the lock is gone.
      // The playlist pointer holds even if a callback adds a playlist: growing the slot vector
      // moves the slots, not the playlists they own.
      for (const auto& listener : slot.playlist->callbacks)
        listeners.push_back({slot.playlist.get(), listener});
    }
  }
  for (const auto& [playlist, listener] : listeners)
    if (listener.callbacks->playlistStateChanged)
      listener.callbacks->playlistStateChanged(playlist, listener.userdata);
}

// Looks only at current containers, so a retired one gives null. The caller must hold mutex_ while
// sessions_ is walked.
StreamingSession* SimStreamingService::SessionOfContainer(StreamingPlaylistContainer* container) {
  for (StreamingSession* session : sessions_)
    if (session->container.get() == container) return session;
  return nullptr;
}

void SimStreamingService::containerAddRef(StreamingPlaylistContainer* container) {
  std::lock_guard lock(mutex_);
  Count("containerAddRef");
  if (container) container->refs++;
}

// Only the tally changes: the session owns the container, and reaching zero frees nothing.
// HeldReferences reads the tally.
void SimStreamingService::containerRelease(StreamingPlaylistContainer* container) {
  std::lock_guard lock(mutex_);
  Count("containerRelease");
  if (container) container->refs--;
}

void SimStreamingService::containerAddCallbacks(StreamingPlaylistContainer* container,
                                                const StreamingContainerCallbacks* callbacks,
                                                void* userdata) {
  std::lock_guard lock(mutex_);
  Count("containerAddCallbacks");
  // The table is kept by pointer, since removal compares addresses, so it must outlive its
  // registration. Registering a pair twice means two calls per event.
  if (container && callbacks) container->callbacks.push_back({callbacks, userdata});
}

void SimStreamingService::containerRemoveCallbacks(StreamingPlaylistContainer* container,
                                                   const StreamingContainerCallbacks* callbacks,
                                                   void* userdata) {
  std::lock_guard lock(mutex_);
  Count("containerRemoveCallbacks");
  if (container) RemoveCallbacks(container->callbacks, callbacks, userdata);
}

bool SimStreamingService::containerIsLoaded(StreamingPlaylistContainer* container) {
  std::lock_guard lock(mutex_);
  Count("containerIsLoaded");
  return container && container->loaded;
}

int SimStreamingService::containerNumPlaylists(StreamingPlaylistContainer* container) {
  std::lock_guard lock(mutex_);
  Count("containerNumPlaylists");
  // Folder markers count as well as playlists: a folder start and two playlists give 3. Before the
  // container loads the answer is 0.
  return container && container->loaded ? static_cast<int>(container->entries.size()) : 0;
}

int SimStreamingService::containerEntryType(StreamingPlaylistContainer* container, int index) {
  std::lock_guard lock(mutex_);
  Count("containerEntryType");
  if (!container || index < 0 || index >= static_cast<int>(container->entries.size())) return -1;
  return container->entries[static_cast<std::size_t>(index)].type;
}

StreamingPlaylist* SimStreamingService::containerPlaylist(StreamingPlaylistContainer* container, int index) {
  std::lock_guard lock(mutex_);
  Count("containerPlaylist");
  if (!container || index < 0 || index >= static_cast<int>(container->entries.size())) return nullptr;
  // A folder marker has no playlist, so it answers null just as a bad index does. No reference is
  // added for the caller.
  return container->entries[static_cast<std::size_t>(index)].playlist.get();
}

int SimStreamingService::containerFolderName(StreamingPlaylistContainer* container, int index, char* buffer,
                                             int size) {
  std::lock_guard lock(mutex_);
  Count("containerFolderName");
  QByteArray name;
  if (container && index >= 0 && index < static_cast<int>(container->entries.size()))
    name = container->entries[static_cast<std::size_t>(index)].folderName;
  if (buffer && size > 0) {
    // One byte is kept for the terminator. A 10-byte name with size 5 copies 4 bytes, ends at
    // buffer[4] and still returns 10, so the caller can tell that it was cut. The cut counts bytes
    // and may split a UTF-8 character.
    const int kept = std::min(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.constData(), static_cast<std::size_t>(kept));
    buffer[kept] = '\0';
  }
  return static_cast<int>(name.size());
}

std::uint64_t SimStreamingService::containerFolderId(StreamingPlaylistContainer* container, int index) {
  std::lock_guard lock(mutex_);
  Count("containerFolderId");
  if (!container || index < 0 || index >= static_cast<int>(container->entries.size())) return 0;
  return container->entries[static_cast<std::size_t>(index)].folderId;
}

StreamingPlaylist* SimStreamingService::containerAddNewPlaylist(StreamingPlaylistContainer* container,
                                                                const char* name) {
  std::lock_guard lock(mutex_);
  Count("containerAddNewPlaylist");
  // The service's limit on a playlist's name.
  constexpr std::size_t kMaxNameBytes = 255;
  // The limit counts bytes, not characters: 255 pass and 256 are refused, as are null and empty
  // names.
  if (!container || !name || !*name || std::strlen(name) > kMaxNameBytes) return nullptr;
  SimContainerSlot slot;
  slot.type = StreamingCode::kEntryPlaylist;
  slot.playlist = std::make_unique<StreamingPlaylist>();
  slot.playlist->name = name;
  slot.playlist->loaded = true;
  // Taken before the slot is moved away; the move hands over ownership but leaves the playlist at
  // the same address.
  StreamingPlaylist* playlist = slot.playlist.get();
  container->entries.push_back(std::move(slot));
  // A container that is no longer a session's current one still gets the playlist in memory, but
  // nothing is written.
  if (StreamingSession* session = SessionOfContainer(container)) SavePlaylists(session);
  return playlist;
}

void SimStreamingService::playlistAddRef(StreamingPlaylist* playlist) {
  std::lock_guard lock(mutex_);
  Count("playlistAddRef");
  if (playlist) playlist->refs++;
}

void SimStreamingService::playlistRelease(StreamingPlaylist* playlist) {
  std::lock_guard lock(mutex_);
  Count("playlistRelease");
  if (playlist) playlist->refs--;
}

void SimStreamingService::playlistAddCallbacks(StreamingPlaylist* playlist,
                                               const StreamingPlaylistCallbacks* callbacks, void* userdata) {
  std::lock_guard lock(mutex_);
  Count("playlistAddCallbacks");
  if (playlist && callbacks) playlist->callbacks.push_back({callbacks, userdata});
}

void SimStreamingService::playlistRemoveCallbacks(StreamingPlaylist* playlist,
                                                  const StreamingPlaylistCallbacks* callbacks,
                                                  void* userdata) {
  std::lock_guard lock(mutex_);
  Count("playlistRemoveCallbacks");
  if (playlist) RemoveCallbacks(playlist->callbacks, callbacks, userdata);
}

bool SimStreamingService::playlistIsLoaded(StreamingPlaylist* playlist) {
  std::lock_guard lock(mutex_);
  Count("playlistIsLoaded");
  return playlist && playlist->loaded;
}

const char* SimStreamingService::playlistName(StreamingPlaylist* playlist) {
  std::lock_guard lock(mutex_);
  Count("playlistName");
  // The pointer leads into the playlist's own name and is used after the lock is gone, so it lasts
  // only as long as that name does. The name can be read before the playlist loads.
  return playlist ? playlist->name.constData() : "";
}

int SimStreamingService::playlistNumTracks(StreamingPlaylist* playlist) {
  std::lock_guard lock(mutex_);
  Count("playlistNumTracks");
  return playlist && playlist->loaded ? static_cast<int>(playlist->tracks.size()) : 0;
}

StreamingTrack* SimStreamingService::playlistTrack(StreamingPlaylist* playlist, int index) {
  std::lock_guard lock(mutex_);
  Count("playlistTrack");
  if (!playlist || !playlist->loaded || index < 0 || index >= static_cast<int>(playlist->tracks.size()))
    return nullptr;
  return playlist->tracks[static_cast<std::size_t>(index)];
}

int SimStreamingService::playlistAddTracks(StreamingPlaylist* playlist, StreamingTrack* const* tracks,
                                           int count, int position, StreamingSession* session) {
  std::vector<SimCallbackEntry<StreamingPlaylist, StreamingPlaylistCallbacks>> listeners;
  {
    std::lock_guard lock(mutex_);
    Count("playlistAddTracks");
    // A position equal to the size appends: with 5 tracks, 5 is accepted and 6 refused. A count of
    // 0 passes, and listeners are still told. The pointers in the array must be this service's
    // tracks, because saving reads their catalogue index.
    if (!playlist || !tracks || count < 0 || position < 0 ||
        position > static_cast<int>(playlist->tracks.size()))
      return StreamingCode::kInvalidArgument;
    playlist->tracks.insert(playlist->tracks.begin() + position, tracks, tracks + count);
    // Saves the given session's whole current container, without looking up which container holds
    // the playlist. With a null session the change stays in memory until a later save.
    if (session && session->container) SavePlaylists(session);
    listeners = playlist->callbacks;
  }
  for (const auto& listener : listeners)
    if (listener.callbacks->tracksAdded)
      listener.callbacks->tracksAdded(playlist, tracks, count, position, listener.userdata);
  return StreamingCode::kOk;
}
