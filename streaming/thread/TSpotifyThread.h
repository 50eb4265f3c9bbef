#pragma once
// The streaming-service thread: owns the one session with the streaming
// library, logs in and out, keeps the library's events flowing and serves the
// other parts' requests (play, pause, prefetch, search, top lists, covers).
//
// Owned by the object factory, which ends it and waits for it before the
// audio engine and the cover cache go. Every use of the session is under one
// re-entrant lock; nobody sleeps while holding it, and the sound and the end
// of a track never take it. While the program closes, Login, IsLoggedIn,
// PlaySong, Prefetch, Stop, the requests and LoadCover do nothing.

#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "core/TSong.h"
#include "library/StreamingCoverSource.h"
#include "streaming/thread/SpotifyCoverStore.h"
#include "streaming/thread/SpotifySessionEvents.h"
#include "streaming/thread/SpotifyWaits.h"

class StreamedAudioSink;
class StreamingResultReceiver;
class StreamingService;
class SpotifyThreadTargets;
struct StreamingSearch;
struct StreamingTopList;
namespace Spotify {
class QuivSpotifySession;
class Track;
}  // namespace Spotify

class TSpotifyThread : public QThread, public StreamingCoverSource, private SpotifySessionEvents {
  Q_OBJECT
 public:
  // What a streamed song's start came to.
  struct StreamedPlay {
    bool started = false;        // the service plays it
    bool newToPlaylist = false;  // it was added to the own playlist just now
  };

  // The program's backend. Not started: the first login starts it.
  explicit TSpotifyThread(SpotifyWaits waits = {});
  TSpotifyThread(StreamingService& service, SpotifyWaits waits);
  // Ends the thread and waits for it.
  ~TSpotifyThread() override;

  // Not owned; null until the main window exists (GUI thread).
  void SetTargets(SpotifyThreadTargets* targets) { targets_ = targets; }
  void SetAudioSink(StreamedAudioSink* sink) { audioSink_.store(sink); }

  // GUI thread: stores the account, raises the login request and starts the
  // thread when it has not run yet.
  void Login(const QString& userName, const QString& password);
  void Logout();
  bool IsLoggedIn();

  // GUI thread. True only when the song's track was new to the own playlist.
  bool PlaySong(const TSongPtr& song) { return PlayStreamed(song).newToPlaylist; }
  StreamedPlay PlayStreamed(const TSongPtr& song);
  void Resume();
  void Pause();
  void Prefetch(const TSongPtr& song);
  // Any thread: the engine stopped everything.
  void Stop();

  // GUI thread. False, with the "not ready" hint, while closing, logged out or
  // while another request runs; the receiver gets the songs later.
  bool Search(const QString& text, StreamingResultReceiver* receiver);
  bool TopHits(StreamingResultReceiver* receiver);
  bool YourTopHits(StreamingResultReceiver* receiver);
  // A receiver going away gets nothing more (GUI thread).
  void DetachReceiver(StreamingResultReceiver* receiver);

  // Under the cover cache's lock: answers from the fetched pictures at once;
  // a miss queues a fetch and the cache hears when the picture is there.
  bool LoadCover(const TSong& song, QImage& picture) override;

  // Asks the thread to end (once).
  void DoTerminate();
  // Asks it to end and waits, running the GUI's events so a hand-over in
  // flight completes (GUI thread). False when the deadline passed first: the
  // thread is then inside a call of the streaming library that has not
  // returned.
  bool EndAndWait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

  const SpotifyCoverStore& Covers() const { return covers_; }

  // The query as the service gets it: UTF-8, at most 99 bytes, cut at a character boundary.
  static QByteArray SearchQuery(const QString& text);

 protected:
  void run() override;

 private:
  using SessionLock = std::unique_lock<std::recursive_mutex>;

  int MusicDelivered(int channels, int sampleRate, int frames, const void* data) override;
  void TrackEnded() override;

  bool Stopping() const;
  // Sleeps up to ms in short slices; false once asked to stop or closing.
  bool Sleep(int ms, bool wakeForCovers = false);
  void ProcessEvents();
  // Runs the library's events until loaded() (asked under the lock) or limitMs pass.
  bool WaitLoaded(const std::function<bool()>& loaded, qint64 limitMs);
  // The track of a link text, its load started; null when logged out (takes the lock).
  std::unique_ptr<Spotify::Track> StartLoadingTrack(const QByteArray& linkText);
  void RunLogin();
  void RunLogout();
  void LoggedInSync();
  void LoginFailedSync();
  void Synchronize(const std::function<void()>& call);

  bool GuardRequest();
  void ShowNotReady();
  static void SearchComplete(StreamingSearch* search, void* userdata);
  static void TopListComplete(StreamingTopList* topList, void* userdata);
  void Deliver(QList<TSongPtr> songs);
  void ReleasePendingRequest();

  void FetchWaitingCovers();
  void FetchCover(const QString& fileName);

  StreamingService& service_;
  SpotifyWaits waits_;
  std::recursive_mutex sessionMutex_;
  std::unique_ptr<Spotify::QuivSpotifySession> session_;
  std::unique_ptr<Spotify::Track> playingTrack_;
  std::unique_ptr<Spotify::Track> prefetchTrack_;

  std::mutex accountMutex_;
  QString userName_;
  QString password_;
  std::atomic<bool> loginRequested_{false};
  std::atomic<bool> logoutRequested_{false};
  std::atomic<bool> terminateRequested_{false};
  std::atomic<bool> loggedIn_{false};  // as of the last events run, for the callers that must not wait

  bool searchBusy_ = false;  // under the session lock
  StreamingResultReceiver* receiver_ = nullptr;  // under the session lock
  // The request in flight (under the session lock), let go when the thread ends before it completes.
  StreamingSearch* pendingSearch_ = nullptr;
  StreamingTopList* pendingTopList_ = nullptr;
  QSet<StreamingResultReceiver*> detached_;  // GUI thread

  SpotifyThreadTargets* targets_ = nullptr;  // GUI thread
  std::atomic<StreamedAudioSink*> audioSink_{nullptr};
  SpotifyCoverStore covers_;
};
