/*
 * Implements the whole StreamingService interface with fixed answers, so callers run the same code
 * whether or not a real backend was loaded. The calls that create or look up an object answer
 * null, so no handle ever originates here and the reference calls have nothing to count.
 * Operations that report a result code answer kNoService, while queries answer neutral values such
 * as zero, false or an empty text. The flag behind the log line is the only state, which lets one
 * instance serve the whole process.
 */
#pragma once
// The shipped streaming backend: no service stands behind it, because the
// streaming library is no longer available. Making a session fails (logged
// once); every call on a missing handle does nothing.

#include <atomic>

#include "platform/streaming/StreamingService.h"

class NoStreamingService final : public StreamingService {
 public:
  // Answers kNoService (20) after setting *session to null; the config is not read, so none of its
  // callbacks run and its user data is not kept.
  int sessionCreate(const StreamingSessionConfig& config, StreamingSession** session) override;
  void sessionRelease(StreamingSession*) override {}
  // Null because sessionCreate stores no user data; code that looks up its object this way must be
  // ready for that.
  void* sessionUserdata(StreamingSession*) override { return nullptr; }
  void sessionProcessEvents(StreamingSession*, int* nextTimeoutMs) override;
  // Refused at once through the return code; no loggedIn callback follows, so a caller must not
  // wait for one.
  int sessionLogin(StreamingSession*, const char*, const char*, bool) override {
    return StreamingCode::kNoService;
  }
  int sessionLogout(StreamingSession*) override { return StreamingCode::kNoService; }
  // A state rather than a result code: 0 here reads as logged out, in line with the refused login.
  int sessionConnectionState(StreamingSession*) override { return StreamingCode::kConnectionLoggedOut; }
  int playerLoad(StreamingSession*, StreamingTrack*) override { return StreamingCode::kNoService; }
  int playerUnload(StreamingSession*) override { return StreamingCode::kNoService; }
  int playerSeek(StreamingSession*, int) override { return StreamingCode::kNoService; }
  int playerPlay(StreamingSession*, bool) override { return StreamingCode::kNoService; }
  int playerPrefetch(StreamingSession*, StreamingTrack*) override { return StreamingCode::kNoService; }
  // With no container, a caller has nothing to walk for playlists or to register callbacks on.
  StreamingPlaylistContainer* sessionPlaylistContainer(StreamingSession*) override { return nullptr; }
  int sessionPreferredBitrate(StreamingSession*, int) override { return StreamingCode::kNoService; }

  StreamingLink* linkCreateFromTrack(StreamingTrack*, int) override { return nullptr; }
  StreamingLink* linkCreateFromString(const char*) override { return nullptr; }
  // 0 differs from kLinkTypeTrack (1), so a link is not taken for a track.
  int linkType(StreamingLink*) override { return 0; }
  StreamingTrack* linkAsTrack(StreamingLink*) override { return nullptr; }
  int linkAsString(StreamingLink*, char* buffer, int size) override;
  void linkRelease(StreamingLink*) override {}

  void trackAddRef(StreamingTrack*) override {}
  void trackRelease(StreamingTrack*) override {}
  bool trackIsLoaded(StreamingTrack*) override { return false; }
  // The name queries answer an empty literal instead of null, so the text can be read without a
  // check and stays valid for the life of the process.
  const char* trackName(StreamingTrack*) override { return ""; }
  int trackDuration(StreamingTrack*) override { return 0; }
  int trackNumArtists(StreamingTrack*) override { return 0; }
  StreamingArtist* trackArtist(StreamingTrack*, int) override { return nullptr; }
  StreamingAlbum* trackAlbum(StreamingTrack*) override { return nullptr; }
  int trackIndex(StreamingTrack*) override { return 0; }
  int trackPopularity(StreamingTrack*) override { return 0; }
  // 0 is not kTrackAvailable (1), so no track counts as playable.
  int trackAvailability(StreamingSession*, StreamingTrack*) override { return 0; }

  void artistAddRef(StreamingArtist*) override {}
  void artistRelease(StreamingArtist*) override {}
  const char* artistName(StreamingArtist*) override { return ""; }
  void albumAddRef(StreamingAlbum*) override {}
  void albumRelease(StreamingAlbum*) override {}
  bool albumIsLoaded(StreamingAlbum*) override { return false; }
  const char* albumName(StreamingAlbum*) override { return ""; }
  int albumYear(StreamingAlbum*) override { return 0; }
  const std::uint8_t* albumCover(StreamingAlbum*, int) override { return nullptr; }

  StreamingImage* imageCreate(StreamingSession*, const std::uint8_t*) override { return nullptr; }
  void imageRelease(StreamingImage*) override {}
  bool imageIsLoaded(StreamingImage*) override { return false; }
  const void* imageData(StreamingImage*, std::size_t* size) override;

  // The completion is dropped, not called later with an error. A caller that hands over userdata
  // to be freed in the completion has to free it itself when it gets null.
  StreamingSearch* searchCreate(StreamingSession*, const char*, int, int, int, int, int, int, int, int, int,
                                StreamingSearchComplete, void*) override {
    return nullptr;
  }
  // Not 0, which is kOk and would make a refused search look like a successful one without hits.
  int searchError(StreamingSearch*) override { return StreamingCode::kNoService; }
  int searchNumTracks(StreamingSearch*) override { return 0; }
  StreamingTrack* searchTrack(StreamingSearch*, int) override { return nullptr; }
  void searchRelease(StreamingSearch*) override {}
  // As with searchCreate, null is the only sign of failure; the completion does not run.
  StreamingTopList* topListCreate(StreamingSession*, int, int, const char*, StreamingTopListComplete,
                                  void*) override {
    return nullptr;
  }
  int topListError(StreamingTopList*) override { return StreamingCode::kNoService; }
  int topListNumTracks(StreamingTopList*) override { return 0; }
  StreamingTrack* topListTrack(StreamingTopList*, int) override { return nullptr; }
  void topListRelease(StreamingTopList*) override {}

  void containerAddRef(StreamingPlaylistContainer*) override {}
  void containerRelease(StreamingPlaylistContainer*) override {}
  // The callbacks are not stored, so containerLoaded and the others do not fire and the matching
  // removal has nothing to undo.
  void containerAddCallbacks(StreamingPlaylistContainer*, const StreamingContainerCallbacks*,
                             void*) override {}
  void containerRemoveCallbacks(StreamingPlaylistContainer*, const StreamingContainerCallbacks*,
                                void*) override {}
  bool containerIsLoaded(StreamingPlaylistContainer*) override { return false; }
  int containerNumPlaylists(StreamingPlaylistContainer*) override { return 0; }
  // Here 0 would be kEntryPlaylist; -1 matches none of the entry kinds (0 to 2), so a loop over
  // entries skips it.
  int containerEntryType(StreamingPlaylistContainer*, int) override { return -1; }
  StreamingPlaylist* containerPlaylist(StreamingPlaylistContainer*, int) override { return nullptr; }
  int containerFolderName(StreamingPlaylistContainer*, int, char* buffer, int size) override;
  std::uint64_t containerFolderId(StreamingPlaylistContainer*, int) override { return 0; }
  StreamingPlaylist* containerAddNewPlaylist(StreamingPlaylistContainer*, const char*) override {
    return nullptr;
  }

  void playlistAddRef(StreamingPlaylist*) override {}
  void playlistRelease(StreamingPlaylist*) override {}
  void playlistAddCallbacks(StreamingPlaylist*, const StreamingPlaylistCallbacks*, void*) override {}
  void playlistRemoveCallbacks(StreamingPlaylist*, const StreamingPlaylistCallbacks*, void*) override {}
  bool playlistIsLoaded(StreamingPlaylist*) override { return false; }
  const char* playlistName(StreamingPlaylist*) override { return ""; }
  int playlistNumTracks(StreamingPlaylist*) override { return 0; }
  StreamingTrack* playlistTrack(StreamingPlaylist*, int) override { return nullptr; }
  // Adds nothing and says so with a code, so the caller does not take the tracks for stored.
  int playlistAddTracks(StreamingPlaylist*, StreamingTrack* const*, int, int, StreamingSession*) override {
    return StreamingCode::kNoService;
  }

 private:
  // Atomic so that sessions tried from several threads still log the line once; it stays set for
  // the object's life.
  std::atomic<bool> told_{false};
};
