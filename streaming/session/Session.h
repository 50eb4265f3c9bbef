#pragma once
// The program's session with the streaming service: owns the service's
// session, turns its callbacks into virtual handlers and offers the player
// and playlist operations. Takes no lock; callers serialise their calls.

#include <QByteArray>

#include "platform/streaming/StreamingHandles.h"

class StreamingService;

namespace Spotify {

class Album;
class Artist;
class Image;
class PlayList;
class PlayListContainer;
class PlayListFolder;
class Track;

class Session {
 public:
  struct Config {
    const void* appKey = nullptr;
    int appKeySize = 0;
    QByteArray cacheLocation;
    QByteArray settingsLocation;
    QByteArray userAgent;
    bool compressPlaylists = true;
    bool dontSaveMetadataForPlaylists = false;
    bool initiallyUnloadPlaylists = true;
  };

  // The program's backend.
  Session();
  explicit Session(StreamingService& service);
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  virtual int Create(const Config& config);
  virtual void Shutdown();
  virtual void ProcessEvents();
  virtual void Login(const char* userName, const char* password);
  virtual void Logout();
  virtual bool IsLoggedIn();
  virtual int GetConnectionState();
  virtual int Load(Track* track);
  virtual void Unload(Track* track);
  virtual Track* GetCurrentTrack();
  virtual void Seek(int offsetMs);
  virtual void Play();
  virtual void Pause();
  virtual int Prefetch(Track* track);
  // A new container owned by the caller, or null.
  virtual PlayListContainer* GetPlayListContainer();
  virtual void SetPreferredBitrate(int bitrate);

  virtual PlayList* CreatePlayList();
  virtual PlayListContainer* CreatePlayListContainer();
  virtual PlayListFolder* CreatePlayListFolder();
  virtual Track* CreateTrack();
  virtual Artist* CreateArtist();
  virtual Album* CreateAlbum();
  virtual Image* CreateImage();

  virtual void OnLoggedIn(int error) {}
  virtual void OnLoggedOut() {}
  virtual void OnMetadataUpdated() {}
  virtual void OnConnectionError(int error) {}
  virtual void OnMessageToUser(const char* message) {}
  virtual void OnNotifyMainThread() {}
  // Answers how many frames were taken; the service offers the rest again.
  virtual int OnMusicDelivery(const StreamingAudioFormat* format, const void* frames, int frameCount);
  virtual void OnPlayTokenLost() {}
  virtual void OnLogMessage(const char* data) {}
  virtual void OnEndOfTrack() {}
  virtual void OnStreamingError(int error) {}
  virtual void OnUserinfoUpdated() {}
  virtual void OnStartPlayback() {}
  virtual void OnStopPlayback() {}
  virtual void OnGetAudioBufferStats(StreamingBufferStats* stats) {}

  StreamingSession* GetHandle() const { return handle_; }
  StreamingService& Service() const { return service_; }
  bool EventsPending() const { return eventsPending_; }

 private:
  friend struct SessionTrampolines;

  StreamingService& service_;
  StreamingSession* handle_ = nullptr;
  bool eventsPending_ = false;
  bool loggedOut_ = false;
  Track* currentTrack_ = nullptr;
};

}  // namespace Spotify
