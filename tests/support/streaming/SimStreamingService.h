/*
 * Declares an in-memory implementation of the StreamingService interface, with a second set of
 * calls through which a test steers and inspects it. A test builds it from a catalogue, may change
 * faults, delays and pace while it runs, and passes it to the program under test. The program's
 * requests either answer at once or wait in the session for sessionProcessEvents, so nothing
 * delayed completes unless that is called. One mutex guards the state shared by the program, the
 * test and the sound thread.
 */
#pragma once
// A streaming service for the tests, behaving as the program expects of the
// streaming library: login, search and top-list completions and the loads of
// containers, playlists, tracks and images arrive inside a later
// process-events call on the calling thread; sound arrives on the service's
// own thread. Fault switches make it fail as the real service can, and it
// counts the calls and references the program makes.

#include <QByteArray>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/streaming/StreamingService.h"
#include "tests/support/streaming/SimCatalogue.h"
#include "tests/support/streaming/SimFaults.h"

// The service owns what its pointers lead to: artists, albums and tracks live as long as it does,
// while containers and playlists live as long as their session. It must therefore outlive the
// program objects that hold such pointers. The mutex member makes it impossible to copy.
class SimStreamingService final : public StreamingService {
 public:
  // The catalogue is taken by value, and the objects built from it refer back to it by index, so
  // its track order must not change afterwards.
  explicit SimStreamingService(SimCatalogue catalogue, SimFaults faults = {});
  // Releases sessions that are still open and deletes leftover handles, so pointers obtained from
  // the service are invalid afterwards. No other thread may still be calling it.
  ~SimStreamingService() override;

  // For the test.
  void SetFaults(const SimFaults& faults);
  // Process-events calls after the request that complete it (at least 1).
  void SetLoginDelayCalls(int calls);
  // A value below 1 is raised to 1, as for the login delay.
  void SetSearchDelayCalls(int calls);
  // 1 delivers sound in real time, 0 as fast as the program takes it.
  void SetPace(double pace);
  // While held, no image finishes loading; released, they load at the next
  // process-events call.
  void HoldImageLoads();
  void ReleaseImageLoads();
  // Takes the operation's name as text, such as "playerLoad", and counts refused calls too,
  // because the methods count before they check their arguments.
  int CallCount(const std::string& operation) const;
  // Clears only the call counts; references and sessions stay as they are, so a test can measure
  // one stretch of a longer run.
  void ResetCallCounts();
  // Sessions created and not yet released, whether logged in or not.
  int LiveSessions() const;
  // References the program holds on tracks, artists, albums, playlists and
  // containers, plus links, images, searches and top lists not yet released.
  int HeldReferences() const;
  // Neither adds a reference nor counts as a call, so a test can use it without changing what it
  // measures. An unknown id gives null.
  StreamingTrack* TrackById(const QByteArray& id);
  // This and the next two ask the session's delivery directly; the session must not be null or
  // released.
  std::int64_t FramesTaken(StreamingSession* session) const;
  int EndsOfTrack(StreamingSession* session) const;
  bool Playing(StreamingSession* session) const;
  // Id abc gives sim:track:abc. It is static, so a test can build the text without a service.
  static QByteArray LinkText(const QByteArray& trackId) { return "sim:track:" + trackId; }

  int sessionCreate(const StreamingSessionConfig& config, StreamingSession** session) override;
  void sessionRelease(StreamingSession* session) override;
  void* sessionUserdata(StreamingSession* session) override;
  // The timeout pointer may be null. A null session gets the timeout but processes nothing and is
  // not counted.
  void sessionProcessEvents(StreamingSession* session, int* nextTimeoutMs) override;
  int sessionLogin(StreamingSession* session, const char* userName, const char* password,
                   bool rememberMe) override;
  int sessionLogout(StreamingSession* session) override;
  int sessionConnectionState(StreamingSession* session) override;
  int playerLoad(StreamingSession* session, StreamingTrack* track) override;
  int playerUnload(StreamingSession* session) override;
  int playerSeek(StreamingSession* session, int offsetMs) override;
  int playerPlay(StreamingSession* session, bool play) override;
  int playerPrefetch(StreamingSession* session, StreamingTrack* track) override;
  StreamingPlaylistContainer* sessionPlaylistContainer(StreamingSession* session) override;
  // The value is stored as given, with no range check.
  int sessionPreferredBitrate(StreamingSession* session, int bitrate) override;

  StreamingLink* linkCreateFromTrack(StreamingTrack* track, int offsetMs) override;
  StreamingLink* linkCreateFromString(const char* text) override;
  int linkType(StreamingLink* link) override;
  StreamingTrack* linkAsTrack(StreamingLink* link) override;
  int linkAsString(StreamingLink* link, char* buffer, int size) override;
  void linkRelease(StreamingLink* link) override;

  void trackAddRef(StreamingTrack* track) override;
  void trackRelease(StreamingTrack* track) override;
  bool trackIsLoaded(StreamingTrack* track) override;
  const char* trackName(StreamingTrack* track) override;
  int trackDuration(StreamingTrack* track) override;
  int trackNumArtists(StreamingTrack* track) override;
  StreamingArtist* trackArtist(StreamingTrack* track, int index) override;
  StreamingAlbum* trackAlbum(StreamingTrack* track) override;
  int trackIndex(StreamingTrack* track) override;
  int trackPopularity(StreamingTrack* track) override;
  int trackAvailability(StreamingSession* session, StreamingTrack* track) override;

  void artistAddRef(StreamingArtist* artist) override;
  void artistRelease(StreamingArtist* artist) override;
  const char* artistName(StreamingArtist* artist) override;
  void albumAddRef(StreamingAlbum* album) override;
  void albumRelease(StreamingAlbum* album) override;
  bool albumIsLoaded(StreamingAlbum* album) override;
  const char* albumName(StreamingAlbum* album) override;
  int albumYear(StreamingAlbum* album) override;
  const std::uint8_t* albumCover(StreamingAlbum* album, int size) override;

  StreamingImage* imageCreate(StreamingSession* session, const std::uint8_t* imageId) override;
  void imageRelease(StreamingImage* image) override;
  bool imageIsLoaded(StreamingImage* image) override;
  const void* imageData(StreamingImage* image, std::size_t* size) override;

  StreamingSearch* searchCreate(StreamingSession* session, const char* query, int trackOffset, int trackCount,
                                int albumOffset, int albumCount, int artistOffset, int artistCount,
                                int playlistOffset, int playlistCount, int searchType,
                                StreamingSearchComplete complete, void* userdata) override;
  int searchError(StreamingSearch* search) override;
  int searchNumTracks(StreamingSearch* search) override;
  StreamingTrack* searchTrack(StreamingSearch* search, int index) override;
  void searchRelease(StreamingSearch* search) override;
  StreamingTopList* topListCreate(StreamingSession* session, int type, int region, const char* userName,
                                  StreamingTopListComplete complete, void* userdata) override;
  int topListError(StreamingTopList* topList) override;
  int topListNumTracks(StreamingTopList* topList) override;
  StreamingTrack* topListTrack(StreamingTopList* topList, int index) override;
  void topListRelease(StreamingTopList* topList) override;

  void containerAddRef(StreamingPlaylistContainer* container) override;
  void containerRelease(StreamingPlaylistContainer* container) override;
  void containerAddCallbacks(StreamingPlaylistContainer* container,
                             const StreamingContainerCallbacks* callbacks, void* userdata) override;
  void containerRemoveCallbacks(StreamingPlaylistContainer* container,
                                const StreamingContainerCallbacks* callbacks, void* userdata) override;
  // False for null and until LoadContainer has run, which takes at least one more process-events
  // call after the login completes.
  bool containerIsLoaded(StreamingPlaylistContainer* container) override;
  int containerNumPlaylists(StreamingPlaylistContainer* container) override;
  int containerEntryType(StreamingPlaylistContainer* container, int index) override;
  StreamingPlaylist* containerPlaylist(StreamingPlaylistContainer* container, int index) override;
  int containerFolderName(StreamingPlaylistContainer* container, int index, char* buffer, int size) override;
  // Ids are unique across the containers of one service but are not saved, so they do not carry
  // over to another login.
  std::uint64_t containerFolderId(StreamingPlaylistContainer* container, int index) override;
  // The returned playlist is owned by the container and needs no release; a reference is held only
  // after playlistAddRef.
  StreamingPlaylist* containerAddNewPlaylist(StreamingPlaylistContainer* container,
                                             const char* name) override;

  void playlistAddRef(StreamingPlaylist* playlist) override;
  void playlistRelease(StreamingPlaylist* playlist) override;
  void playlistAddCallbacks(StreamingPlaylist* playlist, const StreamingPlaylistCallbacks* callbacks,
                            void* userdata) override;
  void playlistRemoveCallbacks(StreamingPlaylist* playlist, const StreamingPlaylistCallbacks* callbacks,
                               void* userdata) override;
  bool playlistIsLoaded(StreamingPlaylist* playlist) override;
  const char* playlistName(StreamingPlaylist* playlist) override;
  int playlistNumTracks(StreamingPlaylist* playlist) override;
  StreamingTrack* playlistTrack(StreamingPlaylist* playlist, int index) override;
  // The array is read again for the tracksAdded callbacks, so it must stay valid until the call
  // returns.
  int playlistAddTracks(StreamingPlaylist* playlist, StreamingTrack* const* tracks, int count, int position,
                        StreamingSession* session) override;

 private:
  // Takes no lock: call it with mutex_ held, as the map is shared between threads.
  void Count(const char* operation);
  void Schedule(StreamingSession* session, int afterCalls, std::function<void()> run);
  // Like LoadContainer and LoadPlaylists, this locks for itself and unlocks before calling the
  // program. Calling it with mutex_ already held would keep the lock through those callbacks.
  void CompleteLogin(StreamingSession* session, const QByteArray& user, const QByteArray& password);
  std::unique_ptr<StreamingPlaylistContainer> MakeContainer(const std::vector<SimContainerEntry>& entries);
  std::vector<SimContainerEntry> ContainerEntries(StreamingSession* session) const;
  void SavePlaylists(StreamingSession* session);
  // An empty result means that there is nowhere to save.
  QString PlaylistFile(StreamingSession* session) const;
  void LoadContainer(StreamingSession* session, StreamingPlaylistContainer* container);
  void LoadPlaylists(StreamingPlaylistContainer* container);
  StreamingSession* SessionOfContainer(StreamingPlaylistContainer* container);
  std::vector<StreamingTrack*> Matches(const QByteArray& query) const;

  // Recursive, so a thread already inside can lock again without blocking itself, but only the
  // outermost unlock lets others in. Mutable, so that const readers such as CallCount can lock.
  mutable std::recursive_mutex mutex_;
  // Its tracks run parallel to tracks_: entry 3 describes track 3.
  SimCatalogue catalogue_;
  SimFaults faults_;
  int loginDelayCalls_ = 1;
  int searchDelayCalls_ = 1;
  // The pace given to new sessions; live ones are told by SetPace.
  double pace_ = 1.0;
  bool imagesHeld_ = false;
  // Held by pointer so that growing the vector does not move the objects, to which tracks keep
  // plain pointers.
  std::vector<std::unique_ptr<StreamingArtist>> artists_;
  std::vector<std::unique_ptr<StreamingAlbum>> albums_;
  // Declared after artists_ and albums_, so the tracks are destroyed before the objects they point
  // to.
  std::vector<std::unique_ptr<StreamingTrack>> tracks_;
  // Owning raw pointers: sessionRelease removes and destroys a session, and the destructor
  // releases the rest.
  std::vector<StreamingSession*> sessions_;
  // This list and the three below own their handles. Their sizes go into HeldReferences, and the
  // destructor deletes what is left.
  std::vector<StreamingLink*> links_;
  std::vector<StreamingImage*> images_;
  std::vector<StreamingSearch*> searches_;
  std::vector<StreamingTopList*> topLists_;
  std::map<std::string, int> calls_;
  std::uint64_t nextFolderId_ = 1;
};
