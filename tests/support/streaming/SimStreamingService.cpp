/*
 * Runs the sessions, login and playback of the simulated service, and keeps the call counts and
 * the saved playlists. Delayed work goes into a session's pending list, and sessionProcessEvents
 * takes out what is due and runs it. A login passes through that list: sessionLogin queues
 * CompleteLogin, which builds the container and queues its load for the next call. Player calls
 * check and change the session under mutex_, then reach its delivery object after letting the lock
 * go. A track can be loaded into the player only once the login has completed.
 */
#include "tests/support/streaming/SimStreamingService.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/support/streaming/SimHandles.h"
#include "tests/support/streaming/SimMusicDelivery.h"

// Defined here, where SimMusicDelivery.h is included, because destroying the session's delivery
// pointer needs the complete type.
StreamingSession::~StreamingSession() = default;

// Makes one track per catalogue entry at the same index, so an index from TrackIndexOf fits
// tracks_, and a track's catalogueIndex fits catalogue_.tracks. Artists and albums are shared by
// exact name: two entries naming the same album get one album object, even if their artists
// differ, and its year comes from the first.
SimStreamingService::SimStreamingService(SimCatalogue catalogue, SimFaults faults)
    : catalogue_(std::move(catalogue)), faults_(faults) {
  for (std::size_t i = 0; i < catalogue_.tracks.size(); ++i) {
    const SimTrackEntry& entry = catalogue_.tracks[i];
    auto track = std::make_unique<StreamingTrack>();
    track->catalogueIndex = static_cast<int>(i);
    auto artist =
        std::find_if(artists_.begin(), artists_.end(), [&](auto& a) { return a->name == entry.artist; });
    if (artist == artists_.end()) {
      artists_.push_back(std::make_unique<StreamingArtist>());
      artists_.back()->name = entry.artist;
      artist = artists_.end() - 1;
    }
    track->artist = artist->get();
    auto album =
        std::find_if(albums_.begin(), albums_.end(), [&](auto& a) { return a->name == entry.album; });
    if (album == albums_.end()) {
      albums_.push_back(std::make_unique<StreamingAlbum>());
      StreamingAlbum& made = *albums_.back();
      made.name = entry.album;
      made.year = entry.year;
      made.cover = entry.cover;
      // An image id names its album: its number in the first bytes.
      made.imageId.fill('i');
      // The album's index goes in lowest byte first: index 258 gives 2, 1, 0, 0, and the bytes
      // after those keep the fill. Each album thus gets its own id.
      const auto number = static_cast<std::uint32_t>(albums_.size() - 1);
      for (int b = 0; b < 4; ++b)
        made.imageId[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(number >> (8 * b));
      album = albums_.end() - 1;
    }
    // The first entry with a cover supplies it, so an album whose first track has none can still
    // get one.
    if ((*album)->cover.isEmpty()) (*album)->cover = entry.cover;
    track->album = album->get();
    tracks_.push_back(std::move(track));
  }
}

// Sessions go first, while the tracks their deliveries and load references use still exist. Each
// release takes its session off the list, which ends the loop. The deletes then cover handles the
// program did not release.
SimStreamingService::~SimStreamingService() {
  while (!sessions_.empty()) sessionRelease(sessions_.back());
  for (StreamingLink* link : links_) delete link;
  for (StreamingImage* image : images_) delete image;
  for (StreamingSearch* search : searches_) delete search;
  for (StreamingTopList* topList : topLists_) delete topList;
}

void SimStreamingService::SetFaults(const SimFaults& faults) {
  std::lock_guard lock(mutex_);
  // Work already queued meets the new switches when it runs: wrongPassword set after sessionLogin
  // but before its completion still refuses that login.
  faults_ = faults;
}

void SimStreamingService::SetLoginDelayCalls(int calls) {
  std::lock_guard lock(mutex_);
  // Zero and negative values become 1. With 3, a login requested after 5 process-events calls
  // completes in call 8. Logins already queued keep their due call.
  loginDelayCalls_ = std::max(1, calls);
}

void SimStreamingService::SetSearchDelayCalls(int calls) {
  std::lock_guard lock(mutex_);
  searchDelayCalls_ = std::max(1, calls);
}

void SimStreamingService::SetPace(double pace) {
  std::lock_guard lock(mutex_);
  // Kept as well as passed on, so sessions created later start at the same pace.
  pace_ = pace;
  for (StreamingSession* session : sessions_) session->delivery->SetPace(pace);
}

void SimStreamingService::HoldImageLoads() {
  std::lock_guard lock(mutex_);
  imagesHeld_ = true;
}

void SimStreamingService::ReleaseImageLoads() {
  std::lock_guard lock(mutex_);
  imagesHeld_ = false;
}

int SimStreamingService::CallCount(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  // Looks up without inserting, so an unknown name gives 0. The key is the text given to Count; a
  // pause is counted as playerPause, apart from playerPlay.
  const auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

void SimStreamingService::ResetCallCounts() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

int SimStreamingService::LiveSessions() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(sessions_.size());
}

int SimStreamingService::HeldReferences() const {
  std::lock_guard lock(mutex_);
  // Each unreleased handle counts as one, and the reference tallies are added on top: one link, a
  // track with 2 and a container with 1 make 4. A track loaded in a player includes the reference
  // playerLoad took.
  int held = static_cast<int>(links_.size() + images_.size() + searches_.size() + topLists_.size());
  for (const auto& track : tracks_) held += track->refs;
  for (const auto& artist : artists_) held += artist->refs;
  for (const auto& album : albums_) held += album->refs;
  for (const StreamingSession* session : sessions_) {
    auto count = [&held](const StreamingPlaylistContainer& container) {
      held += container.refs;
      for (const SimContainerSlot& slot : container.entries)
        if (slot.playlist) held += slot.playlist->refs;
    };
    if (session->container) count(*session->container);
    // References taken before a second login sit on the retired container, so they must be counted
    // too.
    for (const auto& retired : session->retiredContainers) count(*retired);
  }
  return held;
}

StreamingTrack* SimStreamingService::TrackById(const QByteArray& id) {
  std::lock_guard lock(mutex_);
  const int index = catalogue_.TrackIndexOf(id);
  return index < 0 ? nullptr : tracks_[static_cast<std::size_t>(index)].get();
}

// Reads the delivery without taking mutex_, so the session must be live for the whole call.
std::int64_t SimStreamingService::FramesTaken(StreamingSession* session) const {
  return session->delivery->FramesTaken();
}

int SimStreamingService::EndsOfTrack(StreamingSession* session) const {
  return session->delivery->EndsOfTrack();
}

bool SimStreamingService::Playing(StreamingSession* session) const { return session->delivery->Playing(); }

void SimStreamingService::Count(const char* operation) { ++calls_[operation]; }

// Stores an absolute call number: after 4 processed calls, a delay of 2 is due in call 6. The
// caller must hold mutex_, since sessionProcessEvents changes the same list.
void SimStreamingService::Schedule(StreamingSession* session, int afterCalls, std::function<void()> run) {
  session->pending.push_back({session->processCalls + afterCalls, std::move(run)});
}

int SimStreamingService::sessionCreate(const StreamingSessionConfig& config, StreamingSession** session) {
  StreamingSession* made = nullptr;
  {
    std::lock_guard lock(mutex_);
    Count("sessionCreate");
    // The checks come before anything is made, so a refusal leaves the caller's session pointer
    // unwritten. For the key, only its presence and size matter.
    if (config.apiVersion != StreamingCode::kApiVersion) return StreamingCode::kBadApiVersion;
    if (!config.applicationKey || config.applicationKeySize != StreamingCode::kApplicationKeySize)
      return StreamingCode::kBadApplicationKey;
    if (!config.callbacks) return StreamingCode::kInvalidArgument;
    // The raw pointer in sessions_ is the owner from here until sessionRelease takes it over.
    made = new StreamingSession;
    made->callbacks = config.callbacks;
    made->userdata = config.userdata;
    made->settingsLocation = config.settingsLocation ? QByteArray(config.settingsLocation) : QByteArray();
    made->delivery = std::make_unique<SimMusicDelivery>(*this, made, config.callbacks);
    made->delivery->SetPace(pace_);
    sessions_.push_back(made);
  }
  // The service asks for its events to be processed before the caller has
  // the session: the user data must already lead to the program's object.
  if (made->callbacks->notifyMainThread) made->callbacks->notifyMainThread(this, made);
  *session = made;
  return StreamingCode::kOk;
}

void SimStreamingService::sessionRelease(StreamingSession* session) {
  std::unique_ptr<StreamingSession> owned;
  {
    std::lock_guard lock(mutex_);
    Count("sessionRelease");
    // Compares pointers only, so null or an already released session is ignored without being
    // read. Taking it off the list under the lock lets just one caller go on to destroy it.
    const auto found = std::find(sessions_.begin(), sessions_.end(), session);
    if (found == sessions_.end()) return;
    sessions_.erase(found);
    owned.reset(session);
  }
  // Outside the lock: the audio thread may be inside a callback that calls back.
  owned->delivery.reset();
  std::lock_guard lock(mutex_);
  // Gives back the reference from playerLoad once the delivery is gone. The lock was declared
  // after owned, so it is released before the session, its containers and its pending events are
  // destroyed.
  if (owned->loadedTrack) owned->loadedTrack->refs--;
}

void* SimStreamingService::sessionUserdata(StreamingSession* session) {
  // Takes no lock and is not counted; the user data is set before the session joins the list.
  return session ? session->userdata : nullptr;
}

void SimStreamingService::sessionProcessEvents(StreamingSession* session, int* nextTimeoutMs) {
  if (nextTimeoutMs) *nextTimeoutMs = 100;
  if (!session) return;
  bool slow = false;
  {
    std::lock_guard lock(mutex_);
    // The switch is copied so that the sleep happens without the lock and other threads can go on
    // calling the service.
    slow = faults_.slowCalls;
  }
  // A service that answers late: the call does not return, whatever the caller wants.
  if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(SimFaults::kSlowCallMs));
  std::vector<SimPendingEvent> due;
  {
    std::lock_guard lock(mutex_);
    Count("sessionProcessEvents");
    ++session->processCalls;
    auto& pending = session->pending;
    // Later events stay in front and due ones move to the end, both in queue order. In call 7,
    // events due at 7, 9 and 7 leave the 9 pending and run the two others.
    const auto split = std::stable_partition(pending.begin(), pending.end(), [&](const SimPendingEvent& e) {
      return e.dueCall > session->processCalls;
    });
    // Due events are moved out before any runs, so an event that queues more work adds to pending,
    // not to this batch. That is what spreads login, container and playlists over separate calls.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
    pending.erase(split, pending.end());
    if (!faults_.unreachable) {
      // Tracks and images belong to the service, so a call on one session completes loads for all.
      // It happens before the callbacks, which therefore already see them loaded.
      for (auto& track : tracks_)
        if (track->loadRequested) track->loaded = true;
      if (!imagesHeld_)
        for (StreamingImage* image : images_) image->loaded = true;
    }
  }
  // Callbacks run unlocked, in the order they were due, on the calling thread.
  for (SimPendingEvent& event : due) event.run();
}

int SimStreamingService::sessionLogin(StreamingSession* session, const char* userName, const char* password,
                                      bool) {
  std::lock_guard lock(mutex_);
  Count("sessionLogin");
  if (!session) return StreamingCode::kInvalidArgument;
  // The request is accepted but nothing is queued, so loggedIn is not called for it.
  if (faults_.loginNeverCompletes || faults_.unreachable) return StreamingCode::kOk;
  // Copied because the caller's buffers may be gone by the time the login completes; null counts
  // as empty.
  const QByteArray user(userName ? userName : ""), secret(password ? password : "");
  Schedule(session, loginDelayCalls_,
           [this, session, user, secret] { CompleteLogin(session, user, secret); });
  return StreamingCode::kOk;
}

// Decides the login when it falls due and reports through loggedIn either way. A refusal leaves
// the connection state, user and container as they were.
void SimStreamingService::CompleteLogin(StreamingSession* session, const QByteArray& user,
                                        const QByteArray& password) {
  int error = StreamingCode::kBadUserNameOrPassword;
  {
    std::lock_guard lock(mutex_);
    const bool known = std::any_of(catalogue_.users.begin(), catalogue_.users.end(), [&](const SimUser& u) {
      return u.name == user && u.password == password;
    });
    if (known && !faults_.wrongPassword) {
      error = StreamingCode::kOk;
      session->connectionState = StreamingCode::kConnectionLoggedIn;
      // Must be set before ContainerEntries, which finds the saved file by this name; otherwise
      // the user's saved playlists would be missed.
      session->user = user;
      // The old container is kept, as the program or a queued load may still point to it.
      if (session->container) session->retiredContainers.push_back(std::move(session->container));
      session->container = MakeContainer(ContainerEntries(session));
      StreamingPlaylistContainer* container = session->container.get();
      Schedule(session, 1, [this, session, container] { LoadContainer(session, container); });
    }
  }
  if (session->callbacks->loggedIn) session->callbacks->loggedIn(this, session, error);
}

// Leaves the container and the loaded track with the session; only the connection state and the
// user change.
int SimStreamingService::sessionLogout(StreamingSession* session) {
  std::lock_guard lock(mutex_);
  Count("sessionLogout");
  if (!session) return StreamingCode::kInvalidArgument;
  Schedule(session, 1, [this, session] {
    // The program hears of the logout while the connection still reads logged in.
    if (session->callbacks->loggedOut) session->callbacks->loggedOut(this, session);
    std::lock_guard lock(mutex_);
    session->connectionState = StreamingCode::kConnectionLoggedOut;
    // Without a user PlaylistFile is empty, so playlist changes made after this are not saved.
    session->user.clear();
  });
  return StreamingCode::kOk;
}

int SimStreamingService::sessionConnectionState(StreamingSession* session) {
  std::lock_guard lock(mutex_);
  Count("sessionConnectionState");
  return session ? session->connectionState : StreamingCode::kConnectionLoggedOut;
}

int SimStreamingService::playerLoad(StreamingSession* session, StreamingTrack* track) {
  SimMusicDelivery* delivery = nullptr;
  int durationMs = 0;
  {
    std::lock_guard lock(mutex_);
    Count("playerLoad");
    if (!session || !track) return StreamingCode::kInvalidArgument;
    if (session->connectionState != StreamingCode::kConnectionLoggedIn) return StreamingCode::kOtherPermanent;
    if (!track->loaded) return StreamingCode::kIsLoading;
    const SimTrackEntry& entry = catalogue_.tracks[static_cast<std::size_t>(track->catalogueIndex)];
    if (!entry.available) return StreamingCode::kTrackNotPlayable;
    // The new reference is taken before the old one is dropped, so loading the same track again
    // goes from 1 to 2 and back to 1. Earlier refusals leave the previous track in place.
    track->refs++;
    if (session->loadedTrack) session->loadedTrack->refs--;
    session->loadedTrack = track;
    delivery = session->delivery.get();
    durationMs = entry.durationMs;
  }
  delivery->Load(durationMs);
  return StreamingCode::kOk;
}

int SimStreamingService::playerUnload(StreamingSession* session) {
  SimMusicDelivery* delivery = nullptr;
  {
    std::lock_guard lock(mutex_);
    Count("playerUnload");
    if (!session) return StreamingCode::kInvalidArgument;
    if (session->loadedTrack) session->loadedTrack->refs--;
    session->loadedTrack = nullptr;
    delivery = session->delivery.get();
  }
  delivery->Unload();
  return StreamingCode::kOk;
}

int SimStreamingService::playerSeek(StreamingSession* session, int offsetMs) {
  SimMusicDelivery* delivery = nullptr;
  {
    std::lock_guard lock(mutex_);
    Count("playerSeek");
    if (!session) return StreamingCode::kInvalidArgument;
    delivery = session->delivery.get();
  }
  delivery->Seek(offsetMs);
  return StreamingCode::kOk;
}

int SimStreamingService::playerPlay(StreamingSession* session, bool play) {
  SimMusicDelivery* delivery = nullptr;
  {
    std::lock_guard lock(mutex_);
    Count(play ? "playerPlay" : "playerPause");
    if (!session) return StreamingCode::kInvalidArgument;
    delivery = session->delivery.get();
  }
  // Unlocked: a pause waits for a delivery in flight, whose callback may call here.
  delivery->Play(play);
  return StreamingCode::kOk;
}

int SimStreamingService::playerPrefetch(StreamingSession* session, StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("playerPrefetch");
  if (!session || !track) return StreamingCode::kInvalidArgument;
  if (session->connectionState != StreamingCode::kConnectionLoggedIn) return StreamingCode::kOtherPermanent;
  // Only reports whether the track is loaded: nothing is fetched, no reference is taken, and
  // availability is left to playerLoad.
  return track->loaded ? StreamingCode::kOk : StreamingCode::kIsLoading;
}

StreamingPlaylistContainer* SimStreamingService::sessionPlaylistContainer(StreamingSession* session) {
  std::lock_guard lock(mutex_);
  Count("sessionPlaylistContainer");
  // Null until a login has succeeded, and possibly not loaded yet. A later login replaces it.
  return session ? session->container.get() : nullptr;
}

int SimStreamingService::sessionPreferredBitrate(StreamingSession* session, int bitrate) {
  std::lock_guard lock(mutex_);
  Count("sessionPreferredBitrate");
  if (!session) return StreamingCode::kInvalidArgument;
  session->preferredBitrate = bitrate;
  return StreamingCode::kOk;
}

// The playlists of a login: what the user saved in the settings folder,
// else the catalogue's starting tree.
std::vector<SimContainerEntry> SimStreamingService::ContainerEntries(StreamingSession* session) const {
  const SimCatalogue saved = SimCatalogue::ReadFile(PlaylistFile(session));
  // A saved file without entries counts as nothing saved.
  return saved.container.empty() ? catalogue_.container : saved.container;
}

QString SimStreamingService::PlaylistFile(StreamingSession* session) const {
  // Without a settings folder or a user there is no path, which turns saving off.
  if (session->settingsLocation.isEmpty() || session->user.isEmpty()) return {};
  // The user name is written as hex so that any character fits a file name: user ab gives
  // sim-playlists-6162.txt.
  return QDir(QString::fromUtf8(session->settingsLocation))
      .filePath(QStringLiteral("sim-playlists-%1.txt").arg(QString::fromUtf8(session->user.toHex())));
}

// Rewrites the session's whole current tree on each change. The callers hold mutex_, so the tree
// stays still while it is read.
void SimStreamingService::SavePlaylists(StreamingSession* session) {
  const QString path = PlaylistFile(session);
  if (path.isEmpty() || !session->container) return;
  SimCatalogue saved;
  for (const SimContainerSlot& slot : session->container->entries) {
    SimContainerEntry entry;
    entry.type = slot.type;
    // A slot of type 0 must hold a playlist, because its pointer is followed here without a check.
    entry.name = slot.type == 0 ? slot.playlist->name : slot.folderName;
    if (slot.playlist)
      for (StreamingTrack* track : slot.playlist->tracks)
        entry.trackIds.push_back(catalogue_.tracks[static_cast<std::size_t>(track->catalogueIndex)].id);
    saved.container.push_back(entry);
  }
  // QSaveFile does not create folders, so the path has to exist first.
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The text goes to a temporary file that replaces the old one on commit, so an interrupted write
  // leaves the previous playlists whole. If opening fails, the change lives on in memory only.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(saved.ToText());
    file.commit();
  }
}
