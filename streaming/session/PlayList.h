/*
 * Declares the playlist node, which owns its Track objects and holds one service reference from
 * Load to Unload. Service callbacks arrive as virtual handlers, of which only
 * OnPlaylistStateChanged acts here; a subclass overrides the others to follow edits.
 */
#pragma once
// A playlist of the user's tree with its tracks. A playlist the service has
// not loaded yet gets its tracks once its state-changed callback reports it
// loaded.

#include <vector>

#include "platform/streaming/StreamingHandles.h"
#include "streaming/session/PlayListElement.h"

namespace Spotify {

class Track;

class PlayList : public PlayListElement {
 public:
  explicit PlayList(Session* session) : PlayListElement(session) {}
  ~PlayList() override;

  virtual bool Load(StreamingPlaylist* playlist);
  virtual void Unload();

  bool HasChildren() override { return !tracks_.empty(); }
  int GetNumChildren() override { return GetNumTracks(); }
  PlayListElement* GetChild(int index) override;
  bool IsLoading(bool recursive) override;
  QByteArray GetName() override;
  int GetType() override { return kPlayList; }
  void Dump(int indent) override;

  virtual int GetNumTracks();
  virtual Track* GetTrack(int index);

  // These handlers leave tracks_ untouched. An override that wants the list current can call
  // RebuildTracks, which deletes every Track handed out before.
  virtual void OnTracksAdded(StreamingTrack* const* tracks, int count, int position) {}
  virtual void OnTracksRemoved(const int* positions, int count) {}
  virtual void OnTracksMoved(const int* positions, int count, int newPosition) {}
  virtual void OnPlaylistRenamed() {}
  virtual void OnPlaylistStateChanged();
  virtual void OnPlaylistUpdateInProgress(bool done) {}
  virtual void OnPlaylistMetadataUpdated() {}
  virtual void OnTrackCreatedChanged(int position, StreamingUser* user, int when) {}
  virtual void OnTrackSeenChanged(int position, bool seen) {}
  virtual void OnDescriptionChanged(const char* description) {}
  virtual void OnImageChanged(const std::uint8_t* imageId) {}

  virtual void RebuildTracks();
  StreamingPlaylist* GetHandle() const { return handle_; }

 private:
  void DeleteTracks();

  StreamingPlaylist* handle_ = nullptr;
  // True only while a playlist that was unloaded at Load still waits for its tracks.
  bool loading_ = false;
  // Owned, in the service's order at the last rebuild.
  std::vector<Track*> tracks_;
};

}  // namespace Spotify
