#pragma once
// Opaque handles of the streaming library. The product never looks inside
// them; a backend defines them. Every handle the service creates, and every
// one it hands out borrowed and a caller keeps with an add-reference, is
// reference-counted and ends with its release.

#include <cstddef>
#include <cstdint>

class StreamingService;
struct StreamingSession;
struct StreamingTrack;
struct StreamingLink;
struct StreamingArtist;
struct StreamingAlbum;
struct StreamingImage;
struct StreamingSearch;
struct StreamingTopList;
struct StreamingPlaylistContainer;
struct StreamingPlaylist;
struct StreamingUser;

// Codes the program relies on; every other value is the service's own.
namespace StreamingCode {
inline constexpr int kOk = 0;
inline constexpr int kBadApiVersion = 1;
inline constexpr int kTrackNotPlayable = 3;
inline constexpr int kBadApplicationKey = 5;
inline constexpr int kBadUserNameOrPassword = 6;
inline constexpr int kOtherPermanent = 10;
inline constexpr int kInvalidArgument = 13;
inline constexpr int kIsLoading = 17;
inline constexpr int kNoService = 20;

inline constexpr int kApiVersion = 12;
inline constexpr int kConnectionLoggedOut = 0;
inline constexpr int kConnectionLoggedIn = 1;
inline constexpr int kLinkTypeTrack = 1;
inline constexpr int kTrackAvailable = 1;
inline constexpr int kEntryPlaylist = 0;
inline constexpr int kEntryFolderStart = 1;
inline constexpr int kEntryFolderEnd = 2;
inline constexpr int kTopListTracks = 2;
// A region is a two-letter country packed as first letter * 256 + second.
inline constexpr int kRegionUser = 1;
// The size of the application key the service accepts.
inline constexpr int kApplicationKeySize = 321;
}  // namespace StreamingCode

struct StreamingAudioFormat {
  int sampleType = 0;  // 0: signed 16-bit native-endian samples
  int sampleRate = 0;
  int channels = 0;
};

struct StreamingBufferStats {
  int samples = 0;
  int stutter = 0;
};

// The session's callbacks, in the service's order. Each names the service that
// calls, so the program finds its object through that service's session user
// data.
struct StreamingSessionCallbacks {
  void (*loggedIn)(StreamingService*, StreamingSession*, int error);
  void (*loggedOut)(StreamingService*, StreamingSession*);
  void (*metadataUpdated)(StreamingService*, StreamingSession*);
  void (*connectionError)(StreamingService*, StreamingSession*, int error);
  void (*messageToUser)(StreamingService*, StreamingSession*, const char* message);
  void (*notifyMainThread)(StreamingService*, StreamingSession*);
  int (*musicDelivery)(StreamingService*, StreamingSession*, const StreamingAudioFormat* format,
                       const void* frames, int frameCount);
  void (*playTokenLost)(StreamingService*, StreamingSession*);
  void (*logMessage)(StreamingService*, StreamingSession*, const char* data);
  void (*endOfTrack)(StreamingService*, StreamingSession*);
  void (*streamingError)(StreamingService*, StreamingSession*, int error);
  void (*userinfoUpdated)(StreamingService*, StreamingSession*);
  void (*startPlayback)(StreamingService*, StreamingSession*);
  void (*stopPlayback)(StreamingService*, StreamingSession*);
  void (*getAudioBufferStats)(StreamingService*, StreamingSession*, StreamingBufferStats* stats);
};

struct StreamingSessionConfig {
  int apiVersion = 0;
  const char* cacheLocation = "";
  const char* settingsLocation = "";
  const void* applicationKey = nullptr;
  std::size_t applicationKeySize = 0;
  const char* userAgent = "";
  const StreamingSessionCallbacks* callbacks = nullptr;
  void* userdata = nullptr;
  bool compressPlaylists = true;
  bool dontSaveMetadataForPlaylists = false;
  bool initiallyUnloadPlaylists = true;
};

struct StreamingPlaylistCallbacks {
  void (*tracksAdded)(StreamingPlaylist*, StreamingTrack* const* tracks, int count, int position,
                      void* userdata);
  void (*tracksRemoved)(StreamingPlaylist*, const int* positions, int count, void* userdata);
  void (*tracksMoved)(StreamingPlaylist*, const int* positions, int count, int newPosition, void* userdata);
  void (*playlistRenamed)(StreamingPlaylist*, void* userdata);
  void (*playlistStateChanged)(StreamingPlaylist*, void* userdata);
  void (*playlistUpdateInProgress)(StreamingPlaylist*, bool done, void* userdata);
  void (*playlistMetadataUpdated)(StreamingPlaylist*, void* userdata);
  void (*trackCreatedChanged)(StreamingPlaylist*, int position, StreamingUser*, int when, void* userdata);
  void (*trackSeenChanged)(StreamingPlaylist*, int position, bool seen, void* userdata);
  void (*descriptionChanged)(StreamingPlaylist*, const char* description, void* userdata);
  void (*imageChanged)(StreamingPlaylist*, const std::uint8_t* imageId, void* userdata);
};

struct StreamingContainerCallbacks {
  void (*playlistAdded)(StreamingPlaylistContainer*, StreamingPlaylist*, int position, void* userdata);
  void (*playlistRemoved)(StreamingPlaylistContainer*, StreamingPlaylist*, int position, void* userdata);
  void (*playlistMoved)(StreamingPlaylistContainer*, StreamingPlaylist*, int position, int newPosition,
                        void* userdata);
  void (*containerLoaded)(StreamingPlaylistContainer*, void* userdata);
};

using StreamingSearchComplete = void (*)(StreamingSearch*, void* userdata);
using StreamingTopListComplete = void (*)(StreamingTopList*, void* userdata);
