/*
 * Runs the streaming session on its own thread: the loop in run() pumps the library's events,
 * carries out the login and logout requests raised as flags, fetches covers and sleeps. Callers on
 * other threads share the session through sessionMutex_, the account through accountMutex_ and the
 * rest through atomics. Results of a login or logout go to the GUI thread by a blocking call, so
 * the lock must be free at that moment. When the loop ends, the thread releases the tracks and
 * shuts the service session down itself.
 */
#include "streaming/thread/TSpotifyThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <exception>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "platform/streaming/StreamingBackend.h"
#include "platform/streaming/StreamingService.h"
#include "playback/StreamedAudioSink.h"
#include "streaming/session/Track.h"
#include "streaming/thread/QuivSpotifySession.h"
#include "streaming/thread/SpotifyThreadTargets.h"

namespace {

// The library's enumeration value for the normal bitrate.
constexpr int kPreferredBitrate = 1;

// The program's key for the streaming library: a placeholder of the size the library takes.
const QByteArray& ApplicationKey() {
  // Static because the config takes only a pointer to these bytes, which must stay valid after
  // SessionConfig has returned.
  static const QByteArray key(StreamingCode::kApplicationKeySize, '\0');
  return key;
}

Spotify::Session::Config SessionConfig() {
  Spotify::Session::Config config;
  config.appKey = ApplicationKey().constData();
  config.appKeySize = static_cast<int>(ApplicationKey().size());
  config.cacheLocation = (DATADIR + QStringLiteral("/spotify/cache")).toUtf8();
  config.settingsLocation = (DATADIR + QStringLiteral("/spotify/settings")).toUtf8();
  config.userAgent = "The Qorvane";
  config.compressPlaylists = false;
  config.dontSaveMetadataForPlaylists = false;
  config.initiallyUnloadPlaylists = false;
  return config;
}

}  // namespace

TSpotifyThread::TSpotifyThread(SpotifyWaits waits) : TSpotifyThread(ProgramStreamingService(), waits) {}

TSpotifyThread::TSpotifyThread(StreamingService& service, SpotifyWaits waits) : service_(service), waits_(waits) {
  // The name the debugger shows: the thread takes it as it starts.
  setObjectName(QStringLiteral("Spotify Thread"));
  // The events base is private, so this conversion works only inside the class. The session keeps
  // the reference, and this object outlives it.
  SpotifySessionEvents& events = *this;
  session_ = std::make_unique<Spotify::QuivSpotifySession>(service_, events);
  // A failed creation leaves a session without a service session: every login then fails at once.
  session_->Create(SessionConfig());
}

TSpotifyThread::~TSpotifyThread() {
  // No other thread may be in run() when the members go. The tracks are then released before the
  // session that made them, under the lock; after a finished run() they are null already.
  EndAndWait();
  SessionLock lock(sessionMutex_);
  playingTrack_.reset();
  prefetchTrack_.reset();
  session_.reset();
}

void TSpotifyThread::DoTerminate() {
  // The exchange lets only the first call go on, so repeated calls do no harm.
  if (terminateRequested_.exchange(true)) return;
  requestInterruption();
}

bool TSpotifyThread::EndAndWait(QDeadlineTimer deadline) {
  DoTerminate();
  // A hand-over to the GUI thread in flight needs its events to run.
  const auto slice = [&deadline] {
    return deadline.isForever() ? qint64(SpotifyWaits::kSliceMs)
                                : std::min<qint64>(SpotifyWaits::kSliceMs, deadline.remainingTime());
  };
  // Each wait lasts at most 20 ms, or what is left of the deadline if that is less. Events run in
  // between because the thread may be blocked in Synchronize until this thread has run its call. A
  // thread that was never started counts as finished, and the loop ends at once.
  while (!wait(QDeadlineTimer(slice()))) {
    if (deadline.hasExpired()) return false;
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, SpotifyWaits::kSliceMs);
  }
  return true;
}

bool TSpotifyThread::Stopping() const { return ApplicationClosing.load() || terminateRequested_.load(); }

bool TSpotifyThread::Sleep(int ms, bool wakeForCovers) {
  QElapsedTimer clock;
  clock.start();
  // A stop request is noticed within about one slice, even in an 800 ms sleep. True means the time
  // is over or a cover is waiting, and the caller may go on; false tells it to give up.
  while (!Stopping()) {
    const qint64 left = ms - clock.elapsed();
    if (left <= 0) return true;
    if (wakeForCovers && covers_.HasWaiting() && loggedIn_.load()) return true;
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, SpotifyWaits::kSliceMs)));
  }
  return false;
}

void TSpotifyThread::ProcessEvents() {
  SessionLock lock(sessionMutex_);
  if (!session_) return;
  session_->ProcessEvents();
  // A copy for LoadCover, which runs under the cover cache's lock and so must not wait for the
  // session's.
  loggedIn_.store(session_->IsLoggedIn());
}

// --- The account ------------------------------------------------------------------------------------

void TSpotifyThread::Login(const QString& userName, const QString& password) {
  if (ApplicationClosing.load()) return;
  {
    std::lock_guard lock(accountMutex_);
    userName_ = userName;
    password_ = password;
  }
  // Raised after the account is stored, so the thread cannot see the request and still read the
  // old name. A request raised while the thread runs is picked up by its next pass.
  loginRequested_.store(true);
  if (!isRunning() && !isFinished()) start();
}

void TSpotifyThread::Logout() { logoutRequested_.store(true); }

bool TSpotifyThread::IsLoggedIn() {
  if (ApplicationClosing.load()) return false;
  SessionLock lock(sessionMutex_);
  return session_ && session_->IsLoggedIn();
}

// --- The thread's loop ------------------------------------------------------------------------------

void TSpotifyThread::run() {
  {
    SessionLock lock(sessionMutex_);
    if (session_) session_->SetPreferredBitrate(kPreferredBitrate);
  }
  while (!Stopping()) {
    try {
      ProcessEvents();
      // The flag is cleared before the work starts, so a request raised during a login is kept for
      // the next pass instead of being lost.
      if (loginRequested_.exchange(false)) RunLogin();
      if (logoutRequested_.exchange(false)) RunLogout();
      FetchWaitingCovers();
      Sleep(waits_.idleMs, true);
    } catch (const std::exception& e) {
      Log::error(QStringLiteral("Caught exception in spotify thread <%1>").arg(QString::fromUtf8(e.what())));
    } catch (...) {
      Log::error(QStringLiteral("Caught exception in spotify thread"));
    }
  }
  // The service session ends with the thread; the wrapper stays until the thread object goes, so a
  // caller still holding one of its tracks finds it.
  SessionLock lock(sessionMutex_);
  // Tracks are released before the shutdown, while the service session they belong to still
  // exists.
  playingTrack_.reset();
  prefetchTrack_.reset();
  if (session_) session_->Shutdown();
  // A request the service never completed.
  ReleasePendingRequest();
  loggedIn_.store(false);
}

void TSpotifyThread::RunLogin() {
  QByteArray user, secret;
  {
    // Copied so that accountMutex_ is held only briefly: a login can take many seconds, and Login
    // on the GUI thread must not wait for it.
    std::lock_guard lock(accountMutex_);
    user = userName_.toUtf8();
    secret = password_.toUtf8();
  }
  Log::message(QStringLiteral("Spotify: Logging in <%1>").arg(QString::fromUtf8(user)));
  bool serviceThere = false;
  {
    SessionLock lock(sessionMutex_);
    serviceThere = session_ && session_->GetHandle();
    if (serviceThere) {
      // Pictures and waiting songs from before this login are dropped before the new one begins.
      covers_.Clear();
      session_->Login(user.constData(), secret.constData());
    }
  }
  // Without a service there is nothing to wait for.
  bool loggedIn = false;
  // If the polls run out with the user logged in but the own playlist still pending, loggedIn
  // stays true and the login counts as done, with whatever songs there are.
  for (int poll = 0; serviceThere && poll < waits_.loginPolls && !Stopping(); ++poll) {
    {
      SessionLock lock(sessionMutex_);
      // The own playlist's songs go to the library with the login, so it is waited for too.
      loggedIn = session_->IsLoggedIn();
      if (loggedIn && !session_->OwnPlaylistPending()) break;
    }
    // Slept outside the lock, so the GUI thread can use the session between two polls.
    if (!Sleep(waits_.loginPollMs)) break;
    ProcessEvents();
  }
  if (loggedIn) {
    Log::message(QStringLiteral("Spotify: Logged in"));
    LoggedInSync();
  } else {
    Log::message(QStringLiteral("Spotify: Login failed"));
    LoginFailedSync();
  }
}

void TSpotifyThread::RunLogout() {
  try {
    {
      SessionLock lock(sessionMutex_);
      if (session_) session_->Logout();
    }
    // Unlike the login, this wait has no poll limit: it ends when the session reports the logout
    // or the thread is to stop.
    while (!Stopping()) {
      {
        SessionLock lock(sessionMutex_);
        if (!session_ || !session_->IsLoggedIn()) break;
      }
      if (!Sleep(waits_.loginPollMs)) break;
      ProcessEvents();
    }
  } catch (...) {
  }
  loggedIn_.store(false);
  Log::message(QStringLiteral("Spotify: Logged out"));
  LoginFailedSync();
}

void TSpotifyThread::Synchronize(const std::function<void()>& call) {
  // thread() is the thread this object lives in, not the one it runs. A blocking queued call from
  // that same thread would wait for itself forever, so the call is made directly.
  if (QThread::currentThread() == thread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(this, call, Qt::BlockingQueuedConnection);
}

void TSpotifyThread::LoggedInSync() {
  std::vector<TSongPtr> songs;
  bool loggedIn = false;
  {
    // Copied under the lock and used after it is released: a GUI thread waiting for the session
    // lock could not run the blocking call. The reference to songs in the lambda holds because
    // Synchronize returns only after the call has run.
    SessionLock lock(sessionMutex_);
    if (session_) {
      songs = session_->GetOwnPlaylistSongs();
      loggedIn = session_->IsLoggedIn();
    }
  }
  Synchronize([this, &songs, loggedIn] {
    if (!targets_) return;
    targets_->SetSearchStreamingButtonsVisible(loggedIn);
    targets_->EndLoginProgress(false);
    targets_->AddSpotifyLibrary(songs);
  });
}

void TSpotifyThread::LoginFailedSync() {
  Synchronize([this] {
    if (!targets_) return;
    targets_->SetSearchStreamingButtonsVisible(false);
    targets_->EndLoginProgress(true);
    targets_->RemoveSpotifyLibrary();
  });
}

// --- Sound ------------------------------------------------------------------------------------------

int TSpotifyThread::MusicDelivered(int channels, int sampleRate, int frames, const void* data) {
  // Read once into a local, so the sink tested is the sink called even if SetAudioSink changes it
  // meanwhile. Without a sink, 0 frames are taken.
  StreamedAudioSink* sink = audioSink_.load();
  return sink ? sink->SpotifyData(channels, sampleRate, frames, data) : 0;
}

// The engine belongs to the GUI thread's side; this comes on the library's audio thread.
void TSpotifyThread::TrackEnded() {
  // Queued, so the library's thread returns at once. The sink is looked up only when the call
  // runs, and may be null by then.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (StreamedAudioSink* sink = audioSink_.load()) sink->StopAll();
      },
      Qt::QueuedConnection);
}
