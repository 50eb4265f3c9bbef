#pragma once
// A node of the user's playlist tree (container, folder, playlist) or a
// track in it. Children belong to their parent node.

#include <QByteArray>

namespace Spotify {

class Session;

class PlayListElement {
 public:
  enum Type { kPlayList = 0, kFolder = 1, kContainer = 2, kTrack = 3 };

  explicit PlayListElement(Session* session) : session_(session) {}
  virtual ~PlayListElement() = default;
  PlayListElement(const PlayListElement&) = delete;
  PlayListElement& operator=(const PlayListElement&) = delete;

  virtual PlayListElement* GetParent() const { return parent_; }
  virtual void SetParent(PlayListElement* parent) { parent_ = parent; }
  virtual bool HasChildren() = 0;
  virtual int GetNumChildren() = 0;
  virtual PlayListElement* GetChild(int index) = 0;
  virtual bool IsLoading(bool recursive) = 0;
  virtual QByteArray GetName() = 0;
  virtual int GetType() = 0;
  // Nodes with children (container, folder) take the child over; the others
  // ignore it and the caller keeps it.
  virtual void AddChild(PlayListElement*) {}
  virtual void Dump(int indent) = 0;

  Session* GetSession() const { return session_; }

 private:
  PlayListElement* parent_ = nullptr;
  Session* session_;
};

}  // namespace Spotify
