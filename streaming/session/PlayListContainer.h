/*
 * Declares the root node, which owns its direct children; folders below it own theirs. AddChild
 * takes the child over and sets its parent, a link the walk in OnContainerLoaded needs to climb
 * out of a folder.
 */
#pragma once
// The root of the user's playlist tree: the service's playlist container,
// walked into playlists and folders once the service has loaded it.

#include <vector>

#include "platform/streaming/StreamingHandles.h"
#include "streaming/session/PlayListElement.h"

namespace Spotify {

class PlayListContainer : public PlayListElement {
 public:
  explicit PlayListContainer(Session* session) : PlayListElement(session) {}
  ~PlayListContainer() override;

  virtual bool Load(StreamingPlaylistContainer* container);
  virtual void Unload();

  bool HasChildren() override { return !children_.empty(); }
  int GetNumChildren() override { return static_cast<int>(children_.size()); }
  PlayListElement* GetChild(int index) override;
  bool IsLoading(bool recursive) override;
  QByteArray GetName() override { return QByteArray("Container"); }
  int GetType() override { return kContainer; }
  void AddChild(PlayListElement* child) override;
  void Dump(int indent) override;

  // Empty here: the tree stays as the last walk left it unless a subclass reacts.
  virtual void OnPlaylistAdded(StreamingPlaylist* playlist, int position) {}
  virtual void OnPlaylistRemoved(StreamingPlaylist* playlist, int position) {}
  virtual void OnPlaylistMoved(StreamingPlaylist* playlist, int position, int newPosition) {}
  virtual void OnContainerLoaded();

  StreamingPlaylistContainer* GetHandle() const { return handle_; }

 private:
  friend struct ContainerLoadedCallback;
  void DeleteChildren();

  // Borrowed from the service without a reference of its own.
  StreamingPlaylistContainer* handle_ = nullptr;
  // True from Load until the container-loaded callback has run, or until Unload.
  bool loading_ = false;
  std::vector<PlayListElement*> children_;
};

}  // namespace Spotify
