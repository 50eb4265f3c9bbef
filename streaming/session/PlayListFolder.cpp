/*
 * Represents a folder by its container and the index of its start entry, and asks the service for
 * the name and id when needed. Children arrive through AddChild while the container is walked, and
 * the destructor deletes them.
 */
#include "streaming/session/PlayListFolder.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/DebugLog.h"
#include "streaming/session/Session.h"

namespace Spotify {

PlayListFolder::~PlayListFolder() {
  PlayListFolder::Unload();
  for (PlayListElement* child : children_) delete child;
}

bool PlayListFolder::Load(StreamingPlaylistContainer* container, int index) {
  container_ = container;
  index_ = index;
  return true;
}

// Keeps the children; an index of -1 marks the folder as not loaded.
void PlayListFolder::Unload() {
  container_ = nullptr;
  index_ = -1;
}

PlayListElement* PlayListFolder::GetChild(int index) {
  if (index < 0 || index >= GetNumChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

bool PlayListFolder::IsLoading(bool recursive) {
  // A folder has no loading state of its own, so only a recursive query can answer true, through
  // its children.
  if (index_ < 0 || !recursive) return false;
  for (PlayListElement* child : children_)
    if (child->IsLoading(true)) return true;
  return false;
}

QByteArray PlayListFolder::GetName() {
  // Zero-filled, so the name is empty if the service writes nothing.
  char name[256] = {};
  GetSession()->Service().containerFolderName(container_, index_, name, sizeof name);
  return QByteArray(name);
}

void PlayListFolder::AddChild(PlayListElement* child) {
  child->SetParent(this);
  children_.push_back(child);
}

std::uint64_t PlayListFolder::GetFolderId() {
  return GetSession()->Service().containerFolderId(container_, index_);
}

void PlayListFolder::Dump(int indent) {
  DebugLog(indent, "Folder [%s]", GetName().constData());
  for (PlayListElement* child : children_) child->Dump(indent + 1);
}

}  // namespace Spotify
