#pragma once
// A folder of the user's playlist tree: an entry of the container that the
// following entries, up to its end entry, belong to.

#include <vector>

#include "platform/streaming/StreamingHandles.h"
#include "streaming/session/PlayListElement.h"

namespace Spotify {

class PlayListFolder : public PlayListElement {
 public:
  explicit PlayListFolder(Session* session) : PlayListElement(session) {}
  ~PlayListFolder() override;

  virtual bool Load(StreamingPlaylistContainer* container, int index);
  virtual void Unload();

  bool HasChildren() override { return !children_.empty(); }
  int GetNumChildren() override { return static_cast<int>(children_.size()); }
  PlayListElement* GetChild(int index) override;
  bool IsLoading(bool recursive) override;
  QByteArray GetName() override;
  int GetType() override { return kFolder; }
  void AddChild(PlayListElement* child) override;
  void Dump(int indent) override;

  virtual std::uint64_t GetFolderId();

 private:
  std::vector<PlayListElement*> children_;
  StreamingPlaylistContainer* container_ = nullptr;
  int index_ = -1;
};

}  // namespace Spotify
