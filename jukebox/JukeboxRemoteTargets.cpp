/*
 * Carries out what remote commands ask by passing each call on to the library, the browser, the
 * player or the power commands, and keeps nothing but references to them. The running server, the
 * playlist form, the covers and the streaming thread are fetched from the factory at each call, so
 * a server that is not running gives an empty answer or a refusal. Control also runs the other
 * way: as the player's observer, this object passes a change of the playing song on to the server.
 * The queue and song locks are handed to the caller and not taken here, while the cover lock is
 * taken and released within one call.
 */
#include "jukebox/JukeboxRemoteTargets.h"

#include <ctime>

#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "jukebox/PowerCommands.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TCoverHandler.h"
#include "library/TPlaylistManagerForm.h"
#include "network/remote/TRemoteControlled.h"
#include "platform/log/Log.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/QueueSizeValue.h"
#include "streaming/thread/TSpotifyThread.h"

JukeboxRemoteTargets::JukeboxRemoteTargets(MainLibrary& library, TQuivLibraryControl& browser, Player& player,
                                           const QueueSizeValue& queueSize, PowerCommands& power)
    : library_(library), browser_(browser), player_(player), queueSize_(queueSize), power_(power) {
  // The player keeps a bare pointer to this object and may call NowPlayingChanged from here on, so
  // it is registered only once the references above are set.
  player_.SetNowPlayingObserver(this);
}

JukeboxRemoteTargets::~JukeboxRemoteTargets() {
  // Left registered, the player would call into a destroyed object. The comparison keeps an
  // observer that was set in the meantime from being cleared along with this one.
  if (player_.GetNowPlayingObserver() == this) player_.SetNowPlayingObserver(nullptr);
}

int JukeboxRemoteTargets::GetImportState() const { return library_.State().GetImportState(); }

// The lock spans calls, so a caller can check IsSongInQueue and then add without the queue
// changing in between. Every LockQueue needs its UnlockQueue, also when the caller leaves early.
void JukeboxRemoteTargets::LockQueue() { player_.Queue().LockSongs(); }

void JukeboxRemoteTargets::UnlockQueue() { player_.Queue().UnlockSongs(); }

// --- The library ------------------------------------------------------------------------------

TSongPtr JukeboxRemoteTargets::FindLibrarySong(const QString& path) {
  return library_.Target().GetSong(path);
}

TSongPtr JukeboxRemoteTargets::FindClientResult(const QString& address, const QString& path) {
  const TRemoteControlled* server = GetFactory()->RunningRemoteController();
  // Null here means the same to the caller as a path that is not among the client's results.
  if (!server) return nullptr;
  for (const TSongPtr& song : server->GetClientResults(address)) {
    // Null entries are passed over, and the path must match exactly, case included. With
    // duplicates the first one wins.
    if (song && song->GetFileName() == path) return song;
  }
  return nullptr;
}

QList<TSongPtr> JukeboxRemoteTargets::ClientResults(const QString& address) {
  const TRemoteControlled* server = GetFactory()->RunningRemoteController();
  // A client without results and a server that is not running both come back as an empty list.
  return server ? server->GetClientResults(address) : QList<TSongPtr>();
}

QList<TSongPtr> JukeboxRemoteTargets::FindSongsMatching(const QString& text) {
  QList<TSongPtr> songs;
  browser_.FindSongsMatching(false, text, songs);
  return songs;
}

std::vector<TSongPtr> JukeboxRemoteTargets::AllLibrarySongs() { return library_.Target().GetAllSongs(); }

QStringList JukeboxRemoteTargets::CheckedRootNames() { return library_.Roots().GetRootNames(false); }

// --- The queue --------------------------------------------------------------------------------

int JukeboxRemoteTargets::QueueSize() { return queueSize_.Value(); }

// Asked of the queue itself, whereas QueueSize reads the separate QueueSizeValue, so the two
// numbers need not agree.
int JukeboxRemoteTargets::GetQueueCount() { return player_.Queue().GetQueueCount(); }

QList<TSongPtr> JukeboxRemoteTargets::QueuedSongs() { return player_.Queue().GetAllSongs(); }

bool JukeboxRemoteTargets::IsSongInQueue(const TSongPtr& song) { return player_.Queue().IsSongInQueue(song); }

TSongPtr JukeboxRemoteTargets::GetQueuedSongFromPath(const QString& path) {
  return player_.Queue().GetQueuedSongFromPath(path);
}

// A remote client's pick is a guest's, even of a song the player once chose itself: the song
// keeps that mark, and a song marked so would play uncounted, at the player's own volume.
void JukeboxRemoteTargets::AddToQueue(const TSongPtr& song) {
  if (song) song->SetRandomSong(false);
  player_.Queue().AddSongsToQueueDelayed({song}, false, false);
}

void JukeboxRemoteTargets::RemoveFromQueue(const TSongPtr& song) { player_.Queue().RemoveFromQueue(song); }

void JukeboxRemoteTargets::AddSongsToQueue(const QList<TSongPtr>& songs) {
  // The marks are cleared before the queue gets the list. The songs are shared, so the change
  // shows wherever else they are held.
  for (const TSongPtr& song : songs)
    if (song) song->SetRandomSong(false);
  player_.Queue().AddSongsToQueueDelayed(songs, false, false);
}

void JukeboxRemoteTargets::MoveSongToTop(const TSongPtr& song) { player_.Queue().MoveSongToTop(song); }

void JukeboxRemoteTargets::PlayRightAway(const TSongPtr& song) {
  // This only leaves the song in the player's start state; nothing is stopped or started here, and
  // a later request replaces an earlier one.
  player_.Start().State().playRightAwaySong = song;
}

// --- Playlists --------------------------------------------------------------------------------

std::optional<QList<TSongPtr>> JukeboxRemoteTargets::GetPlaylist(const QString& name) {
  try {
    // An empty playlist comes back as an empty list, an unreadable one as nullopt. Exceptions
    // other than PlaylistFileError go on to the caller.
    return GetFactory()->GetPlaylistManagerForm()->GetPlaylist(name, true);
  } catch (const PlaylistFileError& e) {
    // Both texts go into one arg call, so a playlist named "Mix %2" is logged as it is and its %2
    // is not filled with the reason.
    Log::message(
        QStringLiteral("Remote: playlist <%1> cannot be read: %2").arg(name, QString::fromUtf8(e.what())));
    return std::nullopt;
  }
}

// The clock counts whole seconds, so two calls within the same second give the same seed.
unsigned JukeboxRemoteTargets::ShuffleSeed() { return static_cast<unsigned>(std::time(nullptr)); }

// --- The streaming service --------------------------------------------------------------------

bool JukeboxRemoteTargets::StartStreamingSearch(const QString& address, const QString& text) {
  TQuivFactory& factory = *GetFactory();
  TRemoteControlled* server = factory.RunningRemoteController();
  if (!server) return false;
  // Refused while logged out, closing or searching already: the thread shows its hint on the queue.
  if (!factory.GetSpotifyThread()->Search(text, server)) return false;
  // The client's last results are let go; songs of them queued or playing stay, being shared.
  server->SetClientResults(address, {});
  // Reached only when the thread took the search, so a refused one leaves the client's earlier
  // results and the pending client untouched.
  server->SetPendingSearchClient(address);
  return true;
}

// --- The playing song -------------------------------------------------------------------------

std::recursive_mutex& JukeboxRemoteTargets::SongLock() { return player_.Start().SongLock(); }

TSongPtr JukeboxRemoteTargets::CurrentSong() { return player_.Start().CurrentSong(); }

QImage JukeboxRemoteTargets::CoverOf(const TSongPtr& song) {
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  covers->Lock();
  QImage cover;
  try {
    cover = covers->GetCoverAsBitmap(song);
  } catch (...) {
    // The lock is taken by hand, so a failing fetch must release it before the exception goes on;
    // otherwise the covers would stay locked.
    covers->Unlock();
    throw;
  }
  covers->Unlock();
  return cover;
}

int JukeboxRemoteTargets::SecondsLeft() { return player_.Start().SecondsLeft(); }

int JukeboxRemoteTargets::GetPlaybackVolume() { return player_.Start().GetPlaybackVolume(); }

void JukeboxRemoteTargets::ChangePlaybackVolume(int position) {
  player_.Control().MovePlaybackVolume(position);
}

// --- Actions ----------------------------------------------------------------------------------

void JukeboxRemoteTargets::PlayNextSong() { player_.Loop().StopCurrentSong(); }

void JukeboxRemoteTargets::PauseSong() { player_.Loop().DoPause(); }

void JukeboxRemoteTargets::PlayPreviousSong() { player_.Commands().DoPlayPreviousSong(); }

void JukeboxRemoteTargets::RandomSelect10() { player_.Chooser().RandomSelect10ActionExecute(); }

void JukeboxRemoteTargets::ClearQueue() { player_.Control().clearButtonClick(); }

void JukeboxRemoteTargets::ResetPlayer() { player_.Control().stopButtonClick(); }

// The remote is the venue's own device: no exit password is asked.
void JukeboxRemoteTargets::Shutdown() { power_.DoShutdown(); }

void JukeboxRemoteTargets::Sleep() { power_.DoSleep(); }

// --- The playing song ------------------------------------------------------------------------------

void JukeboxRemoteTargets::NowPlayingChanged() {
  // Once the exit has begun the clients are left alone: the server is about to go.
  if (ApplicationClosing) return;
  // The server is looked up at each change, so one started or ended since the last change is
  // handled; with none running there is nobody to tell.
  if (TRemoteControlled* server = GetFactory()->RunningRemoteController()) server->BroadcastNowPlaying();
}
