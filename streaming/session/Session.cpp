/*
 * Wraps one service session: Create opens it with the trampoline table and this object as user
 * data, and the other methods pass their calls on to it. The session remembers which track is in
 * the player, so Load can replace it and Unload can ignore others. Playlists, folders, tracks and
 * the like are made by virtual factories, so a subclass can supply its own types. Shutdown logs
 * out, processes events once and releases the session.
 */
#include "streaming/session/Session.h"

#include "platform/streaming/StreamingBackend.h"
#include "platform/streaming/StreamingService.h"
#include "streaming/session/Album.h"
#include "streaming/session/Artist.h"
#include "streaming/session/Image.h"
#include "streaming/session/PlayList.h"
#include "streaming/session/PlayListContainer.h"
#include "streaming/session/PlayListFolder.h"
#include "streaming/session/SessionTrampolines.h"
#include "streaming/session/Track.h"

namespace Spotify {

Session::Session() : Session(ProgramStreamingService()) {}

Session::Session(StreamingService& service) : service_(service) {}

// The qualified call runs this class's version. If a subclass has already shut down, handle_ is
// null and nothing happens.
Session::~Session() { Session::Shutdown(); }

int Session::Create(const Config& config) {
  StreamingSessionConfig serviceConfig;
  serviceConfig.apiVersion = StreamingCode::kApiVersion;
  serviceConfig.cacheLocation = config.cacheLocation.constData();
  serviceConfig.settingsLocation = config.settingsLocation.constData();
  serviceConfig.applicationKey = config.appKey;
  // A negative size becomes 0; a plain cast would turn -1 into the largest size_t.
  serviceConfig.applicationKeySize = config.appKeySize > 0 ? static_cast<std::size_t>(config.appKeySize) : 0;
  serviceConfig.userAgent = config.userAgent.constData();
  serviceConfig.callbacks = &SessionTrampolines::kTable;
  serviceConfig.userdata = this;
  serviceConfig.compressPlaylists = config.compressPlaylists;
  serviceConfig.dontSaveMetadataForPlaylists = config.dontSaveMetadataForPlaylists;
  serviceConfig.initiallyUnloadPlaylists = config.initiallyUnloadPlaylists;
  StreamingSession* created = nullptr;
  const int error = service_.sessionCreate(serviceConfig, &created);
  // On failure handle_ keeps its value and the caller gets the service's error code.
  if (error == StreamingCode::kOk) handle_ = created;
  return error;
}

void Session::Shutdown() {
  if (!handle_) return;
  if (IsLoggedIn()) Logout();
  // Gives the service a pass to work on the logout before its session is released.
  ProcessEvents();
  // Released here too, so no service session outlives its wrapper.
  StreamingSession* handle = handle_;
  // Cleared before the release, so a callback arriving during it finds no session and no current
  // track.
  handle_ = nullptr;
  currentTrack_ = nullptr;
  service_.sessionRelease(handle);
}

void Session::ProcessEvents() {
  if (!handle_) return;
  // Cleared before the call, so a notification that arrives during processing stays set and asks
  // for another pass.
  eventsPending_ = false;
  int nextTimeoutMs = 0;
  service_.sessionProcessEvents(handle_, &nextTimeoutMs);
}

void Session::Login(const char* userName, const char* password) {
  // Without this, IsLoggedIn would stay false after an earlier logout.
  loggedOut_ = false;
  service_.sessionLogin(handle_, userName, password, true);
}

void Session::Logout() { service_.sessionLogout(handle_); }

// The logged-out mark overrules the connection state, so the answer is false from the logged-out
// callback until the next Login.
bool Session::IsLoggedIn() {
  return handle_ && !loggedOut_ && GetConnectionState() == StreamingCode::kConnectionLoggedIn;
}

int Session::GetConnectionState() { return handle_ ? service_.sessionConnectionState(handle_) : 0; }

// Loading the current track again does nothing, not even a rewind; null just empties the player.
// The session keeps the pointer without owning the track.
int Session::Load(Track* track) {
  if (track == currentTrack_) return StreamingCode::kOk;
  // The old track goes even when the new one then fails to load.
  if (currentTrack_) Unload(currentTrack_);
  if (!track) return StreamingCode::kOk;
  const int error = service_.playerLoad(handle_, track->GetHandle());
  if (error == StreamingCode::kOk) currentTrack_ = track;
  return error;
}

void Session::Unload(Track* track) {
  // A late call for a track that has since been replaced must not unload its successor.
  if (!track || track != currentTrack_) return;
  service_.playerUnload(handle_);
  currentTrack_ = nullptr;
}

Track* Session::GetCurrentTrack() { return currentTrack_; }

void Session::Seek(int offsetMs) { service_.playerSeek(handle_, offsetMs); }

void Session::Play() { service_.playerPlay(handle_, true); }

void Session::Pause() { service_.playerPlay(handle_, false); }

int Session::Prefetch(Track* track) {
  return service_.playerPrefetch(handle_, track ? track->GetHandle() : nullptr);
}

// Each call builds a new tree with its own callbacks, which the caller must delete.
PlayListContainer* Session::GetPlayListContainer() {
  StreamingPlaylistContainer* handle = service_.sessionPlaylistContainer(handle_);
  if (!handle) return nullptr;
  PlayListContainer* container = CreatePlayListContainer();
  if (!container->Load(handle)) {
    delete container;
    return nullptr;
  }
  return container;
}

void Session::SetPreferredBitrate(int bitrate) { service_.sessionPreferredBitrate(handle_, bitrate); }

PlayList* Session::CreatePlayList() { return new PlayList(this); }
PlayListContainer* Session::CreatePlayListContainer() { return new PlayListContainer(this); }
PlayListFolder* Session::CreatePlayListFolder() { return new PlayListFolder(this); }
Track* Session::CreateTrack() { return new Track(this); }
Artist* Session::CreateArtist() { return new Artist(this); }
Album* Session::CreateAlbum() { return new Album(this); }
Image* Session::CreateImage() { return new Image(this); }

// Claims every frame as taken, so the service does not offer them again: 2048 offered gives 2048
// back, and the audio is dropped.
int Session::OnMusicDelivery(const StreamingAudioFormat*, const void*, int frameCount) { return frameCount; }

}  // namespace Spotify
