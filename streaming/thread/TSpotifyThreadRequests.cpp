// The streaming thread's requests from the other parts: searches and top
// lists, playing, pausing and prefetching a streamed song.

#include <QElapsedTimer>

#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "library/StreamingResultReceiver.h"
#include "platform/log/Log.h"
#include "platform/streaming/StreamingService.h"
#include "streaming/session/Track.h"
#include "streaming/thread/QuivSpotifySession.h"
#include "streaming/thread/SpotifyThreadTargets.h"
#include "streaming/thread/SpotifyTrackSong.h"
#include "streaming/thread/TSpotifyThread.h"

namespace {

// The longest query in bytes, not characters.
constexpr int kMaxQueryBytes = 99;
constexpr int kSearchTracks = 50;
constexpr int kStandardSearch = 0;
// Denmark, packed as the library takes a country: 'D' * 256 + 'K'.
constexpr int kTopListRegion = 68 * 256 + 75;
constexpr qint64 kNotReadyHintMs = 5000;
constexpr int kPlayedLinkBytes = 256;

}  // namespace

QByteArray TSpotifyThread::SearchQuery(const QString& text) {
  QByteArray query = text.toUtf8();
  if (query.size() <= kMaxQueryBytes) return query;
  // The byte at cut is the first one dropped. Fifty two-byte characters make 100 bytes: byte 99 is
  // a continuation byte, so cut goes back to 98 and 49 whole characters stay. With 34 three-byte
  // characters, byte 99 starts the last one, and cut stays at 99.
  qsizetype cut = kMaxQueryBytes;
  // Never half a character: back off over continuation bytes to the start of the one cut.
  while (cut > 0 && (static_cast<unsigned char>(query[cut]) & 0xC0) == 0x80) --cut;
  query.truncate(cut);
  return query;
}

void TSpotifyThread::ShowNotReady() {
  if (targets_)
    targets_->ShowQueueHint(::Translate(QStringLiteral("Spotify not ready")),
                            ::Translate(QStringLiteral("Please wait...")), QStringLiteral("0"), kNotReadyHintMs);
}

// Under the session lock, held by the caller.
bool TSpotifyThread::GuardRequest() {
  // One busy flag covers searches and both top lists, so a single request runs at a time and
  // receiver_ needs to hold only one asker.
  const bool ready = !ApplicationClosing.load() && session_ && session_->IsLoggedIn() && !searchBusy_;
  if (!ready) return false;
  // Stays set until Deliver or ReleasePendingRequest clears it.
  searchBusy_ = true;
  return true;
}

bool TSpotifyThread::Search(const QString& text, StreamingResultReceiver* receiver) {
  {
    SessionLock lock(sessionMutex_);
    if (GuardRequest()) {
      // Set before the request is created, since the completion may run inside that call and
      // Deliver takes the receiver from here.
      receiver_ = receiver;
      // An asker that detached earlier, or a new one at the same address, is to get its results
      // again.
      detached_.remove(receiver);
      const QByteArray query = SearchQuery(text);
      StreamingSearch* search = service_.searchCreate(session_->GetHandle(), query.constData(), 0, kSearchTracks, 0, 0, 0, 0, 0, 0,
                            kStandardSearch, &TSpotifyThread::SearchComplete, this);
      // A completion inside the call has released it already.
      if (searchBusy_) pendingSearch_ = search;
      return true;
    }
  }
  // Reached only with the lock released, so the hint is shown without holding up the session.
  ShowNotReady();
  return false;
}

bool TSpotifyThread::TopHits(StreamingResultReceiver* receiver) {
  {
    SessionLock lock(sessionMutex_);
    if (GuardRequest()) {
      receiver_ = receiver;
      detached_.remove(receiver);
      StreamingTopList* topList = service_.topListCreate(session_->GetHandle(), StreamingCode::kTopListTracks, kTopListRegion, nullptr,
                             &TSpotifyThread::TopListComplete, this);
      // Still busy means no completion ran inside topListCreate. One that did has released the
      // list, and keeping the pointer would lead to a second release.
      if (searchBusy_) pendingTopList_ = topList;
      return true;
    }
  }
  ShowNotReady();
  return false;
}

bool TSpotifyThread::YourTopHits(StreamingResultReceiver* receiver) {
  {
    SessionLock lock(sessionMutex_);
    if (GuardRequest()) {
      receiver_ = receiver;
      detached_.remove(receiver);
      // The same course as TopHits, but for the user's own region instead of a fixed country.
      StreamingTopList* topList = service_.topListCreate(session_->GetHandle(), StreamingCode::kTopListTracks, StreamingCode::kRegionUser,
                             nullptr, &TSpotifyThread::TopListComplete, this);
      if (searchBusy_) pendingTopList_ = topList;
      return true;
    }
  }
  ShowNotReady();
  return false;
}

// Only marks the receiver. A request in flight runs on, and its songs are dropped when the queued
// delivery finds the mark; both happen on the GUI thread, so the set needs no lock.
void TSpotifyThread::DetachReceiver(StreamingResultReceiver* receiver) { detached_.insert(receiver); }

// Completions run inside an events run, under the session lock, on whichever thread ran them.
void TSpotifyThread::SearchComplete(StreamingSearch* search, void* userdata) {
  // The userdata is the this pointer given to searchCreate.
  auto* self = static_cast<TSpotifyThread*>(userdata);
  StreamingService& service = self->service_;
  QList<TSongPtr> songs;
  // On an error, or while closing, the list stays empty, but the release and Deliver below still
  // run: otherwise the busy flag would refuse every later request.
  if (!ApplicationClosing.load() && service.searchError(search) == StreamingCode::kOk) {
    const int count = service.searchNumTracks(search);
    for (int index = 0; index < count; ++index) {
      // Tracks that are not playable give null and are left out, so fewer songs than the service's
      // count may arrive.
      if (TSongPtr song = PlayableTrackToSong(service, self->session_->GetHandle(), service.searchTrack(search, index)))
        songs << song;
    }
  }
  // The tracks are read through the search, so it is released only after the loop. Clearing the
  // pending pointer then keeps ReleasePendingRequest from releasing it again; in a completion
  // inside searchCreate that pointer is not set yet.
  service.searchRelease(search);
  if (self->pendingSearch_ == search) self->pendingSearch_ = nullptr;
  self->Deliver(std::move(songs));
}

// A failed top list answers an empty list as a failed search does, so the asker's buttons come back.
void TSpotifyThread::TopListComplete(StreamingTopList* topList, void* userdata) {
  auto* self = static_cast<TSpotifyThread*>(userdata);
  StreamingService& service = self->service_;
  QList<TSongPtr> songs;
  if (!ApplicationClosing.load() && service.topListError(topList) == StreamingCode::kOk) {
    const int count = service.topListNumTracks(topList);
    for (int index = 0; index < count; ++index) {
      if (TSongPtr song =
              PlayableTrackToSong(service, self->session_->GetHandle(), service.topListTrack(topList, index)))
        songs << song;
    }
  }
  // Released here and then forgotten as pending, in the same order as a search.
  service.topListRelease(topList);
  if (self->pendingTopList_ == topList) self->pendingTopList_ = nullptr;
  self->Deliver(std::move(songs));
}

// The receivers work with the GUI's objects: the songs go there, queued in completion order.
void TSpotifyThread::Deliver(QList<TSongPtr> songs) {
  // The receiver is taken out and the busy flag cleared before the songs are queued, so a new
  // request may start, with its own receiver, before these songs have arrived.
  StreamingResultReceiver* receiver = std::exchange(receiver_, nullptr);
  searchBusy_ = false;
  QMetaObject::invokeMethod(
      this,
      [this, receiver, songs = std::move(songs)] {
        if (receiver && !detached_.contains(receiver)) receiver->StreamingResults(songs);
      },
      Qt::QueuedConnection);
}

// Under the session lock, as the thread ends.
void TSpotifyThread::ReleasePendingRequest() {
  // Each pointer is emptied as it is read, so a second call finds nothing to release.
  if (StreamingSearch* search = std::exchange(pendingSearch_, nullptr)) service_.searchRelease(search);
  if (StreamingTopList* topList = std::exchange(pendingTopList_, nullptr)) service_.topListRelease(topList);
  searchBusy_ = false;
}

// --- Playing ----------------------------------------------------------------------------------------

bool TSpotifyThread::WaitLoaded(const std::function<bool()>& loaded, qint64 limitMs) {
  QElapsedTimer clock;
  clock.start();
  // The condition is looked at before the time, so even a limit of 0 or less gets one events run
  // and one check. The last sleep is cut to what is left: with 10 ms to go it sleeps 10, not 20.
  for (;;) {
    {
      SessionLock lock(sessionMutex_);
      if (!session_) return false;
      session_->ProcessEvents();
      // The loop's own ProcessEvents may not run during this wait, so the copy is kept current
      // here as well.
      loggedIn_.store(session_->IsLoggedIn());
      if (loaded()) return true;
    }
    if (clock.elapsed() >= limitMs) return false;
    if (!Sleep(static_cast<int>(std::min<qint64>(SpotifyWaits::kSliceMs, limitMs - clock.elapsed())))) return false;
  }
}

std::unique_ptr<Spotify::Track> TSpotifyThread::StartLoadingTrack(const QByteArray& linkText) {
  SessionLock lock(sessionMutex_);
  // Null tells the callers to give up before any waiting starts.
  if (!session_ || !session_->IsLoggedIn()) return nullptr;
  std::unique_ptr<Spotify::Track> track(session_->CreateTrack());
  StreamingLink* link = service_.linkCreateFromString(linkText.constData());
  // The link is released only after the track has been taken from it and loaded. A text that gives
  // no link loads a null track.
  track->Load(link ? service_.linkAsTrack(link) : nullptr);
  if (link) service_.linkRelease(link);
  return track;
}

// Blocks its caller until the track has loaded, by default up to 10 s. The lock is taken afresh
// afterwards, so the session is checked again before use.
TSpotifyThread::StreamedPlay TSpotifyThread::PlayStreamed(const TSongPtr& song) {
  StreamedPlay result;
  if (ApplicationClosing.load() || !song) return result;
  std::unique_ptr<Spotify::Track> track = StartLoadingTrack(song->GetFileName().toUtf8());
  if (!track) return result;
  if (!WaitLoaded([&] { return !track->IsLoading(false); }, waits_.loadLimitMs)) {
    Log::error(QStringLiteral("Unable to play spotify song: the track did not load <%1>").arg(song->GetFileName()));
    // The track must be released under the session lock. Locals are destroyed in reverse order, so
    // without the explicit reset the lock would go first.
    SessionLock lock(sessionMutex_);
    track.reset();
    return result;
  }
  SessionLock lock(sessionMutex_);
  if (!session_) return result;
  const int loadError = session_->Load(track.get());
  // The one loaded before has gone from the player either way.
  playingTrack_.reset();
  if (loadError != StreamingCode::kOk) {
    Log::error(QStringLiteral("Unable to play spotify song <%1> error=%2").arg(song->GetFileName()).arg(loadError));
    track.reset();
    return result;
  }
  playingTrack_ = std::move(track);
  // The own playlist is searched by the link of the track actually loaded, not by the song's own
  // file name.
  char text[kPlayedLinkBytes] = {};
  if (StreamingLink* link = service_.linkCreateFromTrack(playingTrack_->GetHandle(), 0)) {
    service_.linkAsString(link, text, kPlayedLinkBytes);
    service_.linkRelease(link);
  }
  const QString fileName = QString::fromUtf8(text);
  if (!session_->InOwnPlaylist(fileName)) {
    // A refused add, such as code 13 without an own playlist, is only logged: the song plays all
    // the same, and newToPlaylist stays false.
    const int addError = session_->AddTrackToOwnPlaylist(playingTrack_->GetHandle(), song);
    if (addError != StreamingCode::kOk)
      Log::error(QStringLiteral("Unable to add track to spotify playlist <%1> error=%2").arg(fileName).arg(addError));
    else
      result.newToPlaylist = true;
  }
  session_->Play();
  result.started = true;
  Log::message(QStringLiteral("Spotify: Playing <%1>").arg(fileName));
  return result;
}

void TSpotifyThread::Prefetch(const TSongPtr& song) {
  if (ApplicationClosing.load() || !song) return;
  std::unique_ptr<Spotify::Track> track = StartLoadingTrack(song->GetFileName().toUtf8());
  if (!track) return;
  const bool loaded = WaitLoaded([&] { return !track->IsLoading(false); }, waits_.loadLimitMs);
  // Held to the end, so the track kept from the last prefetch is also released under the lock when
  // the new one replaces it.
  SessionLock lock(sessionMutex_);
  // A track that did not load in time, or a session that has gone, is reported as still loading
  // without asking the service.
  const int error = loaded && session_ ? session_->Prefetch(track.get()) : StreamingCode::kIsLoading;
  if (error != StreamingCode::kOk)
    Log::error(QStringLiteral("Unable to prefetch song <%1> error=%2").arg(song->GetFileName()).arg(error));
  // Kept until the next prefetch: the service fetches it meanwhile.
  prefetchTrack_ = std::move(track);
}

void TSpotifyThread::Resume() {
  SessionLock lock(sessionMutex_);
  if (session_) session_->Play();
}

void TSpotifyThread::Pause() {
  SessionLock lock(sessionMutex_);
  if (session_) session_->Pause();
}

void TSpotifyThread::Stop() {
  // Tested before the lock, so a call made while closing does not wait for a thread that is using
  // the session.
  if (ApplicationClosing.load()) return;
  SessionLock lock(sessionMutex_);
  // Pauses only, and keeps playingTrack_: the track stays loaded until another one takes its place
  // or the thread ends.
  if (session_ && session_->IsLoggedIn()) session_->Pause();
}
