/*
 * Carries out the remote clients' requests on the library, the queue, the player and the power
 * commands, and tells the clients when the playing song changes. The remote server is looked up
 * through the factory at each use and may be absent; lookups then give nothing and a streaming
 * search is refused. Such a search empties the client's result list and marks the client as
 * waiting, and ClientResults and FindClientResult later read what the server holds for that
 * address. Queue steps that belong together go between LockQueue and UnlockQueue.
 */
#include "mainwindow/MainFormRemoteTargets.h"

#include <ctime>

#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "library/MainLibrary.h"
#include "library/TCoverHandler.h"
#include "library/TPlaylistManagerForm.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "mainwindow/power/ShutdownCommand.h"
#include "mainwindow/power/SleepCommand.h"
#include "network/remote/TRemoteControlled.h"
#include "platform/log/Log.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/QueueSizeValue.h"
#include "streaming/thread/TSpotifyThread.h"

MainFormRemoteTargets::MainFormRemoteTargets(MainLibrary& library, TQuivLibraryControl& browser,
                                             Player& player, const QueueSizeValue& queueSize,
                                             ShutdownCommand& shutdown, SleepCommand& sleep)
    : library_(library),
      browser_(browser),
      player_(player),
      queueSize_(queueSize),
      shutdown_(shutdown),
      sleep_(sleep) {
  // From here on the player may call NowPlayingChanged, so this stays the last step, after the
  // members are set.
  player_.SetNowPlayingObserver(this);
}

MainFormRemoteTargets::~MainFormRemoteTargets() {
  // Only its own registration is cleared: if another observer has been set since, that one stays
  // attached.
  if (player_.GetNowPlayingObserver() == this) player_.SetNowPlayingObserver(nullptr);
}

int MainFormRemoteTargets::GetImportState() const { return library_.State().GetImportState(); }

// The lock outlasts this call and needs a matching UnlockQueue on every way out. It lets a caller
// test IsSongInQueue and then add the song as one step.
void MainFormRemoteTargets::LockQueue() { player_.Queue().LockSongs(); }

void MainFormRemoteTargets::UnlockQueue() { player_.Queue().UnlockSongs(); }

// --- The library ------------------------------------------------------------------------------

TSongPtr MainFormRemoteTargets::FindLibrarySong(const QString& path) {
  return library_.Target().GetSong(path);
}

TSongPtr MainFormRemoteTargets::FindClientResult(const QString& address, const QString& path) {
  const TRemoteControlled* server = GetFactory()->RunningRemoteController();
  if (!server) return nullptr;
  for (const TSongPtr& song : server->GetClientResults(address)) {
    // Null entries are skipped and the path must match exactly, case included; the first match
    // wins.
    if (song && song->GetFileName() == path) return song;
  }
  return nullptr;
}

QList<TSongPtr> MainFormRemoteTargets::ClientResults(const QString& address) {
  const TRemoteControlled* server = GetFactory()->RunningRemoteController();
  // An empty list stands both for no running server and for a client without results.
  return server ? server->GetClientResults(address) : QList<TSongPtr>();
}

QList<TSongPtr> MainFormRemoteTargets::FindSongsMatching(const QString& text) {
  QList<TSongPtr> songs;
  browser_.FindSongsMatching(false, text, songs);
  return songs;
}

std::vector<TSongPtr> MainFormRemoteTargets::AllLibrarySongs() { return library_.Target().GetAllSongs(); }

// Asks with false where the playlist partners ask with true, so an index into this list must not
// be used with theirs.
QStringList MainFormRemoteTargets::CheckedRootNames() { return library_.Roots().GetRootNames(false); }

// --- The queue --------------------------------------------------------------------------------

int MainFormRemoteTargets::QueueSize() { return queueSize_.Value(); }

int MainFormRemoteTargets::GetQueueCount() { return player_.Queue().GetQueueCount(); }

QList<TSongPtr> MainFormRemoteTargets::QueuedSongs() { return player_.Queue().GetAllSongs(); }

bool MainFormRemoteTargets::IsSongInQueue(const TSongPtr& song) {
  return player_.Queue().IsSongInQueue(song);
}

TSongPtr MainFormRemoteTargets::GetQueuedSongFromPath(const QString& path) {
  return player_.Queue().GetQueuedSongFromPath(path);
}

void MainFormRemoteTargets::AddToQueue(const TSongPtr& song) {
  // One song goes in as a list of one with the same flags as AddSongsToQueue, so both ways of
  // adding act alike.
  player_.Queue().AddSongsToQueueDelayed({song}, false, false);
}

void MainFormRemoteTargets::RemoveFromQueue(const TSongPtr& song) { player_.Queue().RemoveFromQueue(song); }

void MainFormRemoteTargets::AddSongsToQueue(const QList<TSongPtr>& songs) {
  player_.Queue().AddSongsToQueueDelayed(songs, false, false);
}

void MainFormRemoteTargets::MoveSongToTop(const TSongPtr& song) { player_.Queue().MoveSongToTop(song); }

// Only leaves the song in the start state; nothing is started or stopped by this line itself.
void MainFormRemoteTargets::PlayRightAway(const TSongPtr& song) { player_.Start().State().playRightAwaySong = song; }

// --- Playlists --------------------------------------------------------------------------------

std::optional<QList<TSongPtr>> MainFormRemoteTargets::GetPlaylist(const QString& name) {
  try {
    return GetFactory()->GetPlaylistManagerForm()->GetPlaylist(name, true);
  } catch (const PlaylistFileError& e) {
    Log::message(QStringLiteral("Remote: playlist <%1> cannot be read: %2").arg(name, QString::fromUtf8(e.what())));
    // No value tells an unreadable file apart from a playlist that is merely empty. Exceptions of
    // other types pass through to the caller.
    return std::nullopt;
  }
}

// Counts whole seconds, so two calls within the same second get the same seed.
unsigned MainFormRemoteTargets::ShuffleSeed() { return static_cast<unsigned>(std::time(nullptr)); }

// --- The streaming service --------------------------------------------------------------------

bool MainFormRemoteTargets::StartStreamingSearch(const QString& address, const QString& text) {
  // True means that the search was accepted, not that results are there yet.
  TQuivFactory& factory = *GetFactory();
  TRemoteControlled* server = factory.RunningRemoteController();
  if (!server) return false;
  // Refused while logged out, closing or searching already: the thread shows its hint on the queue.
  if (!factory.GetSpotifyThread()->Search(text, server)) return false;
  // The client's last results are let go; songs of them queued or playing stay, being shared.
  server->SetClientResults(address, {});
  // Reached only once the search was accepted: a refused one leaves the client's old results and
  // the address already waiting as they were.
  server->SetPendingSearchClient(address);
  return true;
}

// --- The playing song -------------------------------------------------------------------------

std::recursive_mutex& MainFormRemoteTargets::SongLock() { return player_.Start().SongLock(); }

TSongPtr MainFormRemoteTargets::CurrentSong() { return player_.Start().CurrentSong(); }

QImage MainFormRemoteTargets::CoverOf(const TSongPtr& song) {
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  // Locked by hand, so both ways out must unlock: the normal one below, and the catch, which then
  // passes the exception on. Otherwise a failed cover would leave the handler locked.
  covers->Lock();
  QImage cover;
  try {
    cover = covers->GetCoverAsBitmap(song);
  } catch (...) {
    covers->Unlock();
    throw;
  }
  covers->Unlock();
  return cover;
}

int MainFormRemoteTargets::SecondsLeft() { return player_.Start().SecondsLeft(); }

int MainFormRemoteTargets::GetPlaybackVolume() { return player_.Start().GetPlaybackVolume(); }

void MainFormRemoteTargets::ChangePlaybackVolume(int position) {
  player_.Control().MovePlaybackVolume(position);
}

// --- Actions ----------------------------------------------------------------------------------

void MainFormRemoteTargets::PlayNextSong() { player_.Loop().StopCurrentSong(); }

void MainFormRemoteTargets::PauseSong() { player_.Loop().DoPause(); }

void MainFormRemoteTargets::PlayPreviousSong() { player_.Commands().DoPlayPreviousSong(); }

void MainFormRemoteTargets::RandomSelect10() { player_.Chooser().RandomSelect10ActionExecute(); }

// Runs the clear button's own handler, as ResetPlayer does with the stop button's, so a change to
// those handlers changes the remote's commands too.
void MainFormRemoteTargets::ClearQueue() { player_.Control().clearButtonClick(); }

void MainFormRemoteTargets::ResetPlayer() { player_.Control().stopButtonClick(); }

// The remote is the venue's own device: no exit password is asked.
void MainFormRemoteTargets::Shutdown() { shutdown_.DoShutdown(); }

void MainFormRemoteTargets::Sleep() { sleep_.DoSleep(); }

// --- The playing song ------------------------------------------------------------------------------

void MainFormRemoteTargets::NowPlayingChanged() {
  // Once the exit has begun the clients are left alone: the server is about to go.
  if (ApplicationClosing) return;
  // The server is fetched anew for each change because the remote controller can be reset while
  // this object lives; with none running the news is dropped.
  if (TRemoteControlled* server = GetFactory()->RunningRemoteController()) server->BroadcastNowPlaying();
}
