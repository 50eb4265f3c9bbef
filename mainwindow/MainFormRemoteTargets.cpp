#include "mainwindow/MainFormRemoteTargets.h"

#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "mainwindow/MainLibrary.h"
#include "mainwindow/power/ShutdownCommand.h"
#include "mainwindow/power/SleepCommand.h"
#include "network/TRemoteControlled.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"

int MainFormRemoteTargets::GetImportState() const { return library_.State().GetImportState(); }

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
    if (song && song->GetFileName() == path) return song;
  }
  return nullptr;
}

std::vector<TSongPtr> MainFormRemoteTargets::AllLibrarySongs() { return library_.Target().GetAllSongs(); }

QStringList MainFormRemoteTargets::CheckedRootNames() { return library_.Roots().GetRootNames(false); }

// --- The queue --------------------------------------------------------------------------------

int MainFormRemoteTargets::QueueSize() { return GetFactory()->GetSettingsForm()->QueueSize(); }

int MainFormRemoteTargets::GetQueueCount() { return player_.Queue().GetQueueCount(); }

QList<TSongPtr> MainFormRemoteTargets::QueuedSongs() { return player_.Queue().GetAllSongs(); }

bool MainFormRemoteTargets::IsSongInQueue(const TSongPtr& song) {
  return player_.Queue().IsSongInQueue(song);
}

TSongPtr MainFormRemoteTargets::GetQueuedSongFromPath(const QString& path) {
  return player_.Queue().GetQueuedSongFromPath(path);
}

void MainFormRemoteTargets::AddToQueue(const TSongPtr& song) {
  player_.Queue().AddSongsToQueueDelayed({song}, false, false);
}

void MainFormRemoteTargets::RemoveFromQueue(const TSongPtr& song) { player_.Queue().RemoveFromQueue(song); }

// --- The playing song -------------------------------------------------------------------------

std::recursive_mutex& MainFormRemoteTargets::SongLock() { return player_.Start().SongLock(); }

TSongPtr MainFormRemoteTargets::CurrentSong() { return player_.Start().CurrentSong(); }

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

void MainFormRemoteTargets::ClearQueue() { player_.Control().clearButtonClick(); }

void MainFormRemoteTargets::ResetPlayer() { player_.Control().stopButtonClick(); }

// The remote is the venue's own device: no exit password is asked.
void MainFormRemoteTargets::Shutdown() { shutdown_.DoShutdown(); }

void MainFormRemoteTargets::Sleep() { sleep_.DoSleep(); }
