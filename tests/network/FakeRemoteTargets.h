/*
 * Serves the remote commands from public fields that a test fills before a request and reads after
 * it. Path lookups walk the library, the queue or one address's results in list order and give the
 * first match, or null. Queue and volume changes land in those same fields, so a later request in
 * the same test sees what an earlier one left. Player actions, playlist names, streaming searches
 * and batch sizes are just noted down. The two mutexes are real, and LockFree lets a test check
 * that a request released both.
 */
#pragma once
// The player as the remote command tests see it: a library, a queue, a playing
// song and a volume held in plain fields, and every action counted, so a test
// checks the exact bytes a request gets and what it did to the player.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <future>
#include <mutex>

#include "network/remote/RemoteTargets.h"

class FakeRemoteTargets : public RemoteTargets {
 public:
  int GetImportState() const override { return state; }
  void LockQueue() override { queueLock.lock(); }
  void UnlockQueue() override { queueLock.unlock(); }

  TSongPtr FindLibrarySong(const QString& path) override {
    for (const TSongPtr& song : library)
      if (song->GetFileName() == path) return song;
    return nullptr;
  }
  TSongPtr FindClientResult(const QString& address, const QString& path) override {
    for (const TSongPtr& song : clientResults.value(address))
      if (song->GetFileName() == path) return song;
    return nullptr;
  }
  QList<TSongPtr> ClientResults(const QString& address) override { return clientResults.value(address); }
  QList<TSongPtr> FindSongsMatching(const QString& text) override {
    QList<TSongPtr> found;
    for (const TSongPtr& song : library) {
      for (const QString& field : {song->GetTitle(), song->GetArtist(), song->GetAlbum(), song->GetGenre(),
                                   song->GetYear()}) {
        if (field.contains(text, Qt::CaseInsensitive)) {
          found << song;
          // One hit is enough: without the break, a song whose title and artist both hold the text
          // would be listed twice.
          break;
        }
      }
    }
    return found;
  }
  std::vector<TSongPtr> AllLibrarySongs() override { return {library.begin(), library.end()}; }
  QStringList CheckedRootNames() override { return checkedRoots; }

  int QueueSize() override { return queueSize; }
  int GetQueueCount() override { return int(queue.size()) + uncountedEntries; }
  QList<TSongPtr> QueuedSongs() override { return queue; }
  // Compares by path, so another object for the same file counts as queued. RemoveFromQueue and
  // MoveSongToTop compare the pointers instead.
  bool IsSongInQueue(const TSongPtr& song) override {
    return GetQueuedSongFromPath(song->GetFileName()) != nullptr;
  }
  TSongPtr GetQueuedSongFromPath(const QString& path) override {
    // The queue may hold null entries, which a test puts there on purpose, so each is checked
    // before its path is read.
    for (const TSongPtr& song : queue)
      if (song && song->GetFileName() == path) return song;
    return nullptr;
  }
  void AddToQueue(const TSongPtr& song) override { queue << song; }
  void RemoveFromQueue(const TSongPtr& song) override { queue.removeAll(song); }
  void AddSongsToQueue(const QList<TSongPtr>& songs) override {
    queue << songs;
    // Noted for an empty list too, which tells a batch of no songs from no call.
    batches << songs.size();
  }
  void MoveSongToTop(const TSongPtr& song) override {
    // Removing first makes this a move: {b, a, c} with c becomes {c, b, a}. A song not queued yet
    // is simply put in front.
    queue.removeAll(song);
    queue.prepend(song);
  }
  void PlayRightAway(const TSongPtr& song) override { playRightAway = song; }

  std::optional<QList<TSongPtr>> GetPlaylist(const QString& name) override {
    // Noted before the lookup, so a request for a missing playlist shows up as well.
    playlistsAsked << name;
    if (!playlists.contains(name)) return std::nullopt;
    return playlists.value(name);
  }
  unsigned ShuffleSeed() override { return shuffleSeed; }
  bool StartStreamingSearch(const QString& address, const QString& text) override {
    streamingSearches << address + QLatin1Char('|') + text;
    return streamingStarts;
  }

  std::recursive_mutex& SongLock() override { return songLock; }
  TSongPtr CurrentSong() override { return current; }
  QImage CoverOf(const TSongPtr& song) override { return song == current ? currentCover : QImage(); }
  int SecondsLeft() override { return secondsLeft; }
  int GetPlaybackVolume() override { return volume; }
  void ChangePlaybackVolume(int position) override {
    // A position outside 0 to 100 leaves the volume as it was.
    if (position >= 0 && position <= 100) volume = position;
  }

  void PlayNextSong() override { actions << QStringLiteral("PlayNextSong"); }
  void PauseSong() override { actions << QStringLiteral("PauseSong"); }
  void PlayPreviousSong() override { actions << QStringLiteral("PlayPreviousSong"); }
  void RandomSelect10() override { actions << QStringLiteral("RandomSelect10"); }
  void ClearQueue() override { actions << QStringLiteral("ClearQueue"); }
  void ResetPlayer() override { actions << QStringLiteral("ResetPlayer"); }
  void Shutdown() override { actions << QStringLiteral("Shutdown"); }
  void Sleep() override { actions << QStringLiteral("Sleep"); }

  // Asked from another thread: a lock still held by this one would refuse it.
  static bool Free(std::recursive_mutex& lock) {
    // A recursive mutex lets its owner lock it again, so try_lock on the calling thread would
    // succeed even while held. launch::async forces a new thread; the default policy could run the
    // lambda here, inside get().
    return std::async(std::launch::async,
                      [&lock] {
                        const bool free = lock.try_lock();
                        if (free) lock.unlock();
                        return free;
                      })
        .get();
  }
  bool LockFree() { return Free(queueLock) && Free(songLock); }

  // 2 is the state in which the tests expect commands to run; 0, 1 and 3 get the refusal.
  int state = 2;
  QImage currentCover;
  TSongPtr playRightAway;
  QList<qsizetype> batches;
  QHash<QString, QList<TSongPtr>> playlists;
  QStringList playlistsAsked;
  unsigned shuffleSeed = 7;
  QStringList streamingSearches;
  bool streamingStarts = false;
  std::recursive_mutex queueLock;
  std::recursive_mutex songLock;
  QList<TSongPtr> library;
  QHash<QString, QList<TSongPtr>> clientResults;
  QStringList checkedRoots;
  // 0 means no limit, as the AddToQueue cases expect.
  int queueSize = 0;
  QList<TSongPtr> queue;
  // Entries the count holds beyond the listed songs (a song in two lists).
  int uncountedEntries = 0;
  TSongPtr current;
  int secondsLeft = 0;
  int volume = 80;
  QStringList actions;
};
