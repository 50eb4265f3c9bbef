#pragma once
// What the remote commands reach of the player. The main window implements it
// over the playback, its library and the settings dialog; the object factory
// hands it to every server it builds. Commands run on the GUI thread.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>
#include <vector>

#include "core/TSong.h"

class RemoteTargets {
 public:
  virtual ~RemoteTargets() = default;

  // 0 importing, 1 import done, 2 ready, 3 refresh all.
  virtual int GetImportState() const = 0;
  // The play queue's lock, recursive, held around every command.
  virtual void LockQueue() = 0;
  virtual void UnlockQueue() = 0;

  // --- The library --------------------------------------------------------------------------
  // The library's song of exactly that file name, or null.
  virtual TSongPtr FindLibrarySong(const QString& path) = 0;
  // The song of that path among the last streaming results of the client at address, or null.
  virtual TSongPtr FindClientResult(const QString& address, const QString& path) = 0;
  // A client's last streaming results, in the order they came.
  virtual QList<TSongPtr> ClientResults(const QString& address) = 0;
  // The songs of the "All" view whose title, artist, album, genre or year holds text, in any case.
  virtual QList<TSongPtr> FindSongsMatching(const QString& text) = 0;
  // Every song of the library, in the browser's order.
  virtual std::vector<TSongPtr> AllLibrarySongs() = 0;
  // The names of the checked music roots.
  virtual QStringList CheckedRootNames() = 0;

  // --- The queue (callers hold the queue lock) ----------------------------------------------
  // The settings' queue size; 0 means no limit.
  virtual int QueueSize() = 0;
  // Queued, ready and pending songs, a song in two lists counted twice.
  virtual int GetQueueCount() = 0;
  // Queued, ready and pending songs in playing order, each once.
  virtual QList<TSongPtr> QueuedSongs() = 0;
  virtual bool IsSongInQueue(const TSongPtr& song) = 0;
  virtual TSongPtr GetQueuedSongFromPath(const QString& path) = 0;
  // A guest's pick: it waits for its peak scan and costs a credit in credit mode.
  virtual void AddToQueue(const TSongPtr& song) = 0;
  // Out of the queue, whichever of its lists holds it.
  virtual void RemoveFromQueue(const TSongPtr& song) = 0;
  // Songs queued as guests' picks, in order, through the pending list (none at the top, none free).
  virtual void AddSongsToQueue(const QList<TSongPtr>& songs) = 0;
  // First in the queue; queued at the front, credit-free, when it is not queued.
  virtual void MoveSongToTop(const TSongPtr& song) = 0;
  // The next tick queues song first and ends the current song.
  virtual void PlayRightAway(const TSongPtr& song) = 0;

  // --- Playlists ----------------------------------------------------------------------------
  // The songs of a saved playlist ("queue" and "PlaylistManager" name the saved queue and the
  // playlist manager's own file); nullopt, logged, when it cannot be read.
  virtual std::optional<QList<TSongPtr>> GetPlaylist(const QString& name) = 0;
  // The seed of a playlist's shuffle: the time in seconds.
  virtual unsigned ShuffleSeed() = 0;

  // --- The streaming service ----------------------------------------------------------------
  // Starts a streaming search for the client at address when the service is logged in and not
  // searching; the results arrive later as that client's SpotifySearchResultReady. False (with
  // the service's hint on the queue) when it did not start.
  virtual bool StartStreamingSearch(const QString& address, const QString& text) = 0;

  // --- The playing song ---------------------------------------------------------------------
  // Guards the current song; recursive, taken after the queue lock.
  virtual std::recursive_mutex& SongLock() = 0;
  virtual TSongPtr CurrentSong() = 0;
  // The song's cover at its own size, read under the cover cache's lock (the caller holds the
  // song lock); null when it has none. A streamed song's picture is never waited for.
  virtual QImage CoverOf(const TSongPtr& song) = 0;
  // The seconds left of the current song as last published; 0 when unknown.
  virtual int SecondsLeft() = 0;
  // The volume the current song plays at, in percent.
  virtual int GetPlaybackVolume() = 0;
  // Moves the playback volume as its slider does; a position out of range changes nothing.
  virtual void ChangePlaybackVolume(int position) = 0;

  // --- Actions ------------------------------------------------------------------------------
  // Ends the current song with its fade, so that the next one starts.
  virtual void PlayNextSong() = 0;
  // Pause or resume.
  virtual void PauseSong() = 0;
  virtual void PlayPreviousSong() = 0;
  // Queues up to ten random songs.
  virtual void RandomSelect10() = 0;
  // Clears the queue.
  virtual void ClearQueue() = 0;
  // Clears the queue and stops the current song.
  virtual void ResetPlayer() = 0;
  // Powers the computer off after its countdown, without asking the exit password.
  virtual void Shutdown() = 0;
  // Advances the sleep timer.
  virtual void Sleep() = 0;
};
