#pragma once
// The streaming service as the program uses it: one operation per library
// call of the session wrapper and the streaming thread, with the library's
// arguments, results and codes. A backend answers for every handle it made;
// calls with a null handle do nothing and answer 0, null or false.

#include "platform/streaming/StreamingHandles.h"

class StreamingService {
 public:
  virtual ~StreamingService() = default;

  // Session. Create stores the session in *session only on success; the
  // callbacks may already run inside it, on the user data given.
  virtual int sessionCreate(const StreamingSessionConfig& config, StreamingSession** session) = 0;
  virtual void sessionRelease(StreamingSession* session) = 0;
  virtual void* sessionUserdata(StreamingSession* session) = 0;
  // Runs due callbacks on the calling thread; *nextTimeoutMs: when to call again.
  virtual void sessionProcessEvents(StreamingSession* session, int* nextTimeoutMs) = 0;
  virtual int sessionLogin(StreamingSession* session, const char* userName, const char* password,
                           bool rememberMe) = 0;
  virtual int sessionLogout(StreamingSession* session) = 0;
  virtual int sessionConnectionState(StreamingSession* session) = 0;
  virtual int playerLoad(StreamingSession* session, StreamingTrack* track) = 0;
  virtual int playerUnload(StreamingSession* session) = 0;
  virtual int playerSeek(StreamingSession* session, int offsetMs) = 0;
  virtual int playerPlay(StreamingSession* session, bool play) = 0;
  virtual int playerPrefetch(StreamingSession* session, StreamingTrack* track) = 0;
  // Borrowed: the container lives as long as the login.
  virtual StreamingPlaylistContainer* sessionPlaylistContainer(StreamingSession* session) = 0;
  virtual int sessionPreferredBitrate(StreamingSession* session, int bitrate) = 0;

  // Links (created with one reference).
  virtual StreamingLink* linkCreateFromTrack(StreamingTrack* track, int offsetMs) = 0;
  virtual StreamingLink* linkCreateFromString(const char* text) = 0;
  virtual int linkType(StreamingLink* link) = 0;
  // Borrowed from the link.
  virtual StreamingTrack* linkAsTrack(StreamingLink* link) = 0;
  // Writes at most size - 1 bytes and a NUL; answers the whole text's length.
  virtual int linkAsString(StreamingLink* link, char* buffer, int size) = 0;
  virtual void linkRelease(StreamingLink* link) = 0;

  // Tracks.
  virtual void trackAddRef(StreamingTrack* track) = 0;
  virtual void trackRelease(StreamingTrack* track) = 0;
  virtual bool trackIsLoaded(StreamingTrack* track) = 0;
  virtual const char* trackName(StreamingTrack* track) = 0;
  virtual int trackDuration(StreamingTrack* track) = 0;
  virtual int trackNumArtists(StreamingTrack* track) = 0;
  virtual StreamingArtist* trackArtist(StreamingTrack* track, int index) = 0;
  virtual StreamingAlbum* trackAlbum(StreamingTrack* track) = 0;
  virtual int trackIndex(StreamingTrack* track) = 0;
  virtual int trackPopularity(StreamingTrack* track) = 0;
  virtual int trackAvailability(StreamingSession* session, StreamingTrack* track) = 0;

  // Artists and albums (borrowed from their track unless a reference is added).
  virtual void artistAddRef(StreamingArtist* artist) = 0;
  virtual void artistRelease(StreamingArtist* artist) = 0;
  virtual const char* artistName(StreamingArtist* artist) = 0;
  virtual void albumAddRef(StreamingAlbum* album) = 0;
  virtual void albumRelease(StreamingAlbum* album) = 0;
  virtual bool albumIsLoaded(StreamingAlbum* album) = 0;
  virtual const char* albumName(StreamingAlbum* album) = 0;
  virtual int albumYear(StreamingAlbum* album) = 0;
  // A 20-byte image id, or null when the album has no cover.
  virtual const std::uint8_t* albumCover(StreamingAlbum* album, int size) = 0;

  // Images (created with one reference, loading until the service has the bytes).
  virtual StreamingImage* imageCreate(StreamingSession* session, const std::uint8_t* imageId) = 0;
  virtual void imageRelease(StreamingImage* image) = 0;
  virtual bool imageIsLoaded(StreamingImage* image) = 0;
  virtual const void* imageData(StreamingImage* image, std::size_t* size) = 0;

  // Searches and top lists: the completion runs inside a later process-events call.
  virtual StreamingSearch* searchCreate(StreamingSession* session, const char* query, int trackOffset,
                                        int trackCount, int albumOffset, int albumCount, int artistOffset,
                                        int artistCount, int playlistOffset, int playlistCount,
                                        int searchType, StreamingSearchComplete complete, void* userdata) = 0;
  virtual int searchError(StreamingSearch* search) = 0;
  virtual int searchNumTracks(StreamingSearch* search) = 0;
  virtual StreamingTrack* searchTrack(StreamingSearch* search, int index) = 0;
  virtual void searchRelease(StreamingSearch* search) = 0;
  virtual StreamingTopList* topListCreate(StreamingSession* session, int type, int region,
                                          const char* userName, StreamingTopListComplete complete,
                                          void* userdata) = 0;
  virtual int topListError(StreamingTopList* topList) = 0;
  virtual int topListNumTracks(StreamingTopList* topList) = 0;
  virtual StreamingTrack* topListTrack(StreamingTopList* topList, int index) = 0;
  virtual void topListRelease(StreamingTopList* topList) = 0;

  // The playlist container.
  virtual void containerAddRef(StreamingPlaylistContainer* container) = 0;
  virtual void containerRelease(StreamingPlaylistContainer* container) = 0;
  virtual void containerAddCallbacks(StreamingPlaylistContainer* container,
                                     const StreamingContainerCallbacks* callbacks, void* userdata) = 0;
  virtual void containerRemoveCallbacks(StreamingPlaylistContainer* container,
                                        const StreamingContainerCallbacks* callbacks, void* userdata) = 0;
  virtual bool containerIsLoaded(StreamingPlaylistContainer* container) = 0;
  virtual int containerNumPlaylists(StreamingPlaylistContainer* container) = 0;
  virtual int containerEntryType(StreamingPlaylistContainer* container, int index) = 0;
  // Borrowed; null for a folder entry.
  virtual StreamingPlaylist* containerPlaylist(StreamingPlaylistContainer* container, int index) = 0;
  virtual int containerFolderName(StreamingPlaylistContainer* container, int index, char* buffer,
                                  int size) = 0;
  virtual std::uint64_t containerFolderId(StreamingPlaylistContainer* container, int index) = 0;
  // Borrowed; null when the name is empty or too long.
  virtual StreamingPlaylist* containerAddNewPlaylist(StreamingPlaylistContainer* container,
                                                     const char* name) = 0;

  // Playlists.
  virtual void playlistAddRef(StreamingPlaylist* playlist) = 0;
  virtual void playlistRelease(StreamingPlaylist* playlist) = 0;
  virtual void playlistAddCallbacks(StreamingPlaylist* playlist, const StreamingPlaylistCallbacks* callbacks,
                                    void* userdata) = 0;
  virtual void playlistRemoveCallbacks(StreamingPlaylist* playlist,
                                       const StreamingPlaylistCallbacks* callbacks, void* userdata) = 0;
  virtual bool playlistIsLoaded(StreamingPlaylist* playlist) = 0;
  virtual const char* playlistName(StreamingPlaylist* playlist) = 0;
  virtual int playlistNumTracks(StreamingPlaylist* playlist) = 0;
  // Borrowed from the playlist.
  virtual StreamingTrack* playlistTrack(StreamingPlaylist* playlist, int index) = 0;
  virtual int playlistAddTracks(StreamingPlaylist* playlist, StreamingTrack* const* tracks, int count,
                                int position, StreamingSession* session) = 0;
};

// The one entry point of a loadable backend: answers the backend's service,
// which lives as long as the process.
extern "C" {
using QorvaneStreamingServiceEntry = StreamingService* (*)();
}
inline constexpr const char* kStreamingServiceEntryName = "qorvane_streaming_service";
