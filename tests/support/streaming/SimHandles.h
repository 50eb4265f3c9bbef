#pragma once
// The simulated service's own shape of the streaming handles. Catalogue
// objects (tracks, artists, albums) live as long as the service and only
// count references; made objects (links, images, searches, top lists) end
// with their last release.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/streaming/StreamingHandles.h"

struct StreamingArtist {
  QByteArray name;
  int refs = 0;
};

struct StreamingAlbum {
  QByteArray name;
  int year = 0;
  QByteArray cover;
  std::array<std::uint8_t, 20> imageId{};
  int refs = 0;
};

struct StreamingTrack {
  int catalogueIndex = -1;
  StreamingArtist* artist = nullptr;
  StreamingAlbum* album = nullptr;
  bool loaded = false;
  bool loadRequested = false;
  int refs = 0;
};

struct StreamingLink {
  StreamingTrack* track = nullptr;
  int refs = 1;
};

struct StreamingImage {
  StreamingAlbum* album = nullptr;
  QByteArray data;
  bool loaded = false;
  int refs = 1;
};

template <typename Handle, typename Callbacks>
struct SimCallbackEntry {
  const Callbacks* callbacks;
  void* userdata;
};

struct StreamingPlaylist {
  QByteArray name;
  std::vector<StreamingTrack*> tracks;
  bool loaded = false;
  int refs = 0;
  std::vector<SimCallbackEntry<StreamingPlaylist, StreamingPlaylistCallbacks>> callbacks;
};

struct SimContainerSlot {
  int type = 0;
  std::unique_ptr<StreamingPlaylist> playlist;  // entries of type 0
  QByteArray folderName;
  std::uint64_t folderId = 0;
};

struct StreamingPlaylistContainer {
  std::vector<SimContainerSlot> entries;
  bool loaded = false;
  int refs = 0;
  std::vector<SimCallbackEntry<StreamingPlaylistContainer, StreamingContainerCallbacks>> callbacks;
};

struct StreamingSearch {
  std::vector<StreamingTrack*> tracks;
  int error = 0;
  bool complete = false;
  int refs = 1;
};

struct StreamingTopList {
  std::vector<StreamingTrack*> tracks;
  int error = 0;
  bool complete = false;
  int refs = 1;
};

class SimMusicDelivery;

// Work the service finishes inside a later process-events call of the session.
struct SimPendingEvent {
  int dueCall = 0;
  std::function<void()> run;
};

struct StreamingSession {
  const StreamingSessionCallbacks* callbacks = nullptr;
  void* userdata = nullptr;
  QByteArray settingsLocation;
  int connectionState = StreamingCode::kConnectionLoggedOut;
  QByteArray user;
  std::unique_ptr<StreamingPlaylistContainer> container;
  // Containers of earlier logins stay until the session ends: the program may
  // still hold them.
  std::vector<std::unique_ptr<StreamingPlaylistContainer>> retiredContainers;
  int processCalls = 0;
  std::vector<SimPendingEvent> pending;
  std::unique_ptr<SimMusicDelivery> delivery;
  StreamingTrack* loadedTrack = nullptr;
  int preferredBitrate = -1;
  ~StreamingSession();
};
