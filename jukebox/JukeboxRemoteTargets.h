#pragma once
// The player as the remote commands see it: the application state, the
// library's songs and roots, the play queue, the playing song, the volume and
// the player's actions, over the jukebox's library, the playback assembly, the
// settings dialog and the power commands. Made by the jukebox, handed to the
// object factory, which builds every remote server over it; the window's
// clean-up takes it back, which ends the server. While it lives it pushes each
// change of the playing song to the running server's clients.

#include "network/remote/RemoteTargets.h"
#include "playback/NowPlayingObserver.h"

class MainLibrary;
class Player;
class QueueSizeValue;
class TQuivLibraryControl;
class PowerCommands;

class JukeboxRemoteTargets : public RemoteTargets, public NowPlayingObserver {
 public:
  // All outlive this; the player tells this of the playing song until it goes.
  JukeboxRemoteTargets(MainLibrary& library, TQuivLibraryControl& browser, Player& player,
                       const QueueSizeValue& queueSize, PowerCommands& power);
  ~JukeboxRemoteTargets() override;
  JukeboxRemoteTargets(const JukeboxRemoteTargets&) = delete;
  JukeboxRemoteTargets& operator=(const JukeboxRemoteTargets&) = delete;

  int GetImportState() const override;
  void LockQueue() override;
  void UnlockQueue() override;

  TSongPtr FindLibrarySong(const QString& path) override;
  TSongPtr FindClientResult(const QString& address, const QString& path) override;
  QList<TSongPtr> ClientResults(const QString& address) override;
  QList<TSongPtr> FindSongsMatching(const QString& text) override;
  std::vector<TSongPtr> AllLibrarySongs() override;
  QStringList CheckedRootNames() override;

  int QueueSize() override;
  int GetQueueCount() override;
  QList<TSongPtr> QueuedSongs() override;
  bool IsSongInQueue(const TSongPtr& song) override;
  TSongPtr GetQueuedSongFromPath(const QString& path) override;
  void AddToQueue(const TSongPtr& song) override;
  void RemoveFromQueue(const TSongPtr& song) override;
  void AddSongsToQueue(const QList<TSongPtr>& songs) override;
  void MoveSongToTop(const TSongPtr& song) override;
  void PlayRightAway(const TSongPtr& song) override;

  std::optional<QList<TSongPtr>> GetPlaylist(const QString& name) override;
  unsigned ShuffleSeed() override;
  bool StartStreamingSearch(const QString& address, const QString& text) override;

  std::recursive_mutex& SongLock() override;
  TSongPtr CurrentSong() override;
  QImage CoverOf(const TSongPtr& song) override;
  int SecondsLeft() override;
  int GetPlaybackVolume() override;
  void ChangePlaybackVolume(int position) override;

  void PlayNextSong() override;
  void PauseSong() override;
  void PlayPreviousSong() override;
  void RandomSelect10() override;
  void ClearQueue() override;
  void ResetPlayer() override;
  void Shutdown() override;
  void Sleep() override;

  void NowPlayingChanged() override;

 private:
  MainLibrary& library_;
  TQuivLibraryControl& browser_;
  Player& player_;
  const QueueSizeValue& queueSize_;
  PowerCommands& power_;
};
