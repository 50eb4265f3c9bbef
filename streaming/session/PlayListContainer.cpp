/*
 * Turns the service's flat list of container entries into a tree of playlists and folders. Load
 * registers the callbacks; once the container is loaded, ContainerLoadedCallback clears the
 * loading flag and calls OnContainerLoaded, which walks the entries. Later add, remove and move
 * notifications reach handlers that are empty in the base class, so the tree changes only when it
 * is walked again or unloaded.
 */
#include "streaming/session/PlayListContainer.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/DebugLog.h"
#include "streaming/session/PlayList.h"
#include "streaming/session/PlayListFolder.h"
#include "streaming/session/Session.h"

namespace Spotify {

// Stands outside the unnamed namespace because the header names it as a friend, which lets it
// clear the private loading_.
struct ContainerLoadedCallback {
  static void Run(StreamingPlaylistContainer*, void* userdata) {
    auto& container = *static_cast<PlayListContainer*>(userdata);
    // Cleared before the handler, so an override that asks IsLoading(false) already gets false.
    container.loading_ = false;
    container.OnContainerLoaded();
  }
};

namespace {

PlayListContainer& ContainerOf(void* userdata) { return *static_cast<PlayListContainer*>(userdata); }

const StreamingContainerCallbacks kContainerCallbacks = {
    [](StreamingPlaylistContainer*, StreamingPlaylist* playlist, int position, void* userdata) {
      ContainerOf(userdata).OnPlaylistAdded(playlist, position);
    },
    [](StreamingPlaylistContainer*, StreamingPlaylist* playlist, int position, void* userdata) {
      ContainerOf(userdata).OnPlaylistRemoved(playlist, position);
    },
    [](StreamingPlaylistContainer*, StreamingPlaylist* playlist, int position, int newPosition,
       void* userdata) { ContainerOf(userdata).OnPlaylistMoved(playlist, position, newPosition); },
    ContainerLoadedCallback::Run,
};

}  // namespace

PlayListContainer::~PlayListContainer() { PlayListContainer::Unload(); }

bool PlayListContainer::Load(StreamingPlaylistContainer* container) {
  Unload();
  StreamingService& service = GetSession()->Service();
  handle_ = container;
  service.containerAddCallbacks(handle_, &kContainerCallbacks, this);
  // Must come before the check below: Run clears the flag, and setting it afterwards would leave a
  // loaded container loading for good.
  loading_ = true;
  // The service reports a load only once: a container it already holds is
  // walked at once, or the tree would stay empty.
  if (service.containerIsLoaded(handle_)) ContainerLoadedCallback::Run(handle_, this);
  return true;
}

void PlayListContainer::Unload() {
  // Only the callbacks are taken back, since Load took no reference on the container.
  if (handle_) GetSession()->Service().containerRemoveCallbacks(handle_, &kContainerCallbacks, this);
  handle_ = nullptr;
  loading_ = false;
  DeleteChildren();
}

void PlayListContainer::DeleteChildren() {
  // Deleting a folder deletes its own children too, so this clears the whole tree.
  for (PlayListElement* child : children_) delete child;
  children_.clear();
}

PlayListElement* PlayListContainer::GetChild(int index) {
  if (index < 0 || index >= GetNumChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

bool PlayListContainer::IsLoading(bool recursive) {
  if (loading_) return true;
  if (!recursive) return false;
  for (PlayListElement* child : children_)
    if (child->IsLoading(true)) return true;
  return false;
}

void PlayListContainer::AddChild(PlayListElement* child) {
  child->SetParent(this);
  children_.push_back(child);
}

// Starts from an empty tree, so a second call does not double the entries. The entries A, start F,
// B, end, C give a root with A, F and C, and F with B.
void PlayListContainer::OnContainerLoaded() {
  DeleteChildren();
  StreamingService& service = GetSession()->Service();
  // The node that receives the next entry: a folder start moves it down, a folder end moves it
  // back to the parent that AddChild had set.
  PlayListElement* current = this;
  const int count = service.containerNumPlaylists(handle_);
  for (int index = 0; index < count; ++index) {
    switch (service.containerEntryType(handle_, index)) {
      case StreamingCode::kEntryPlaylist: {
        PlayList* playlist = GetSession()->CreatePlayList();
        playlist->Load(service.containerPlaylist(handle_, index));
        current->AddChild(playlist);
        break;
      }
      case StreamingCode::kEntryFolderStart: {
        PlayListFolder* folder = GetSession()->CreatePlayListFolder();
        folder->Load(handle_, index);
        current->AddChild(folder);
        current = folder;
        break;
      }
      case StreamingCode::kEntryFolderEnd:
        // An end without its start stays at the top.
        if (current != this) current = current->GetParent();
        break;
      default:
        break;
    }
  }
}

void PlayListContainer::Dump(int indent) {
  DebugLog(indent, "PlayListContainer");
  for (PlayListElement* child : children_) child->Dump(indent + 1);
}

}  // namespace Spotify
