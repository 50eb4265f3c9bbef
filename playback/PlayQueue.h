#pragma once
// The main play queue as a model: the songs waiting to be played, in playing order, and the
// guest-pick pipeline in front of them. A pick waits in the pending list until the peak scanner
// has measured it, then in the ready list, and each admission step lets one ready song into the
// queue, charging a credit in credit mode. Owned by the Player, which steps the admission on its
// own timer; views and the main window follow it through PlayQueueObserver, the credit keys
// through CreditObserver.
//
// Locks: the queue lock (LockSongs) guards the queued list and is taken by callers around every
// list operation; the scan lock guards the pending and ready lists and is taken after the queue
// lock. The scanner thread takes only the scan lock. Everything else runs on the GUI thread.

#include <QList>
#include <QString>
#include <memory>
#include <mutex>

#include "playback/PeakScanSources.h"
#include "playback/PlaylistQueue.h"
#include "playback/QueueHost.h"

class CreditObserver;
class PlayQueueObserver;
class TScanPeakThread;

class PlayQueue : public PlaylistQueue {
 public:
  // One admission per step at the pace the queue's list paints (its paint interval).
  static constexpr int kAdmissionStepMs = 50;

  PlayQueue();
  // Joins the scanner thread; tells the observers still attached.
  ~PlayQueue() override;
  PlayQueue(const PlayQueue&) = delete;
  PlayQueue& operator=(const PlayQueue&) = delete;

  // --- Queue lock ------------------------------------------------------------------------------
  void LockSongs() override { queueLock_.lock(); }
  void UnlockSongs() override { queueLock_.unlock(); }

  // --- Operations (callers hold the queue lock) --------------------------------------------------
  // atTopNow: the first song of the list goes to the front at once, without a peak scan. Else
  // every song waits for its scan; each keeps its own creditFree flag until its admission.
  void AddSongsToQueueDelayed(const QList<TSongPtr>& list, bool atTopNow, bool creditFree) override;
  // Admits one song: the credit check, the insert and the changed event. Returns false when the
  // song was refused for lack of credit.
  bool AddSongToQueue(const TSongPtr& song, bool atTop, bool creditFree);
  // One admission step: the first ready song enters the queue. Nothing while an observer holds
  // admissions, while a step is already running (events pumped inside one) or off the master
  // queue.
  void AdmitNext();
  // Scanned picks wait for their admission.
  bool HasReadyPicks();
  // Takes the front song of the queue for the play loop; null when nothing is admitted.
  TSongPtr RemoveSongFromQueue();
  void MoveSongToTop(const TSongPtr& song);
  // Takes song out of whichever list holds it: queued, ready or pending.
  void RemoveFromQueue(const TSongPtr& song);
  void ClearQueue() override;
  // Rebuilds the snapshot and tells the observers.
  void FireQueueChanged();
  // Queue, then ready, then pending songs, each once.
  QList<TSongPtr> GetAllSongs();
  // The plain sum of the three lists (a song in two of them counts twice).
  int GetQueueCount() override;
  TSongPtr GetQueuedSong(int index) override;
  TSongPtr GetQueuedSongFromPath(const QString& path);
  bool IsSongInQueue(const TSongPtr& song);
  // Removes the song at that index of the snapshot (a "Skip queued song" sub-item).
  void SkipQueuedSong(int index);
  // Whether a limit of queueSize songs (0: none) is reached.
  bool IsFull(int queueSize);
  // Shows an accepted guest pick in the views' song bubble.
  void AnnouncePick(const QString& text, const TSongPtr& song, int ms);

  // --- Lists, read for the display, the play loop and tests --------------------------------------
  const QList<TSongPtr>& Songs() const { return songs_; }
  // The last snapshot handed to the observers.
  const QList<TSongPtr>& DisplayedSongs() const { return displayedSongs_; }
  QList<TSongPtr> ReadySongs();
  QList<TSongPtr> PendingSongs();
  int TotalSeconds() const { return totalSeconds_; }
  TSongPtr LastTakenSong() const { return lastTakenSong_; }

  // --- Properties --------------------------------------------------------------------------------
  // true starts the peak scanner thread; false closes the pending list and joins the thread.
  void SetMasterQueue(bool on);
  bool MasterQueue() const { return masterQueue_; }
  // A change is reported to the credit observer.
  void SetCredit(int credit);
  int Credit() const { return credit_; }
  // Guest picks pay a credit each at their admission.
  void SetCreditMode(bool on);
  bool CreditMode() const { return creditMode_; }
  // Told of every change of the credit, the admission's charges too; not owned, null for none.
  void SetCreditObserver(CreditObserver* observer) { creditObserver_ = observer; }
  CreditObserver* GetCreditObserver() const { return creditObserver_; }
  // Not owned; each stays attached until it removes itself or is told the queue is gone.
  void AddObserver(PlayQueueObserver& observer);
  void RemoveObserver(PlayQueueObserver& observer);

  // The player this queue plays into; not owned, and it outlives the queue or is replaced first.
  void SetHost(QueueHost& host) {
    // The scanner tells the host of a ready pick under the scan lock.
    std::lock_guard<std::recursive_mutex> scan(scanLock_);
    host_ = &host;
  }
  QueueHost& Host() const { return *host_; }
  // Sources of the peak scanner; safe to set while it runs.
  void SetPeakScanSources(PeakScanSources sources);
  PeakScanSources GetPeakScanSources();

  // --- For the peak scanner (under ScanLock) ------------------------------------------------------
  std::recursive_mutex& ScanLock() { return scanLock_; }
  // Whether the pending list exists; gone once the queue stops being the master queue.
  bool HasPendingList() const { return pendingOpen_; }
  TSongPtr FirstPendingSong() const;
  // Moves the first pending song to the end of the ready list when it is still song.
  bool MoveFirstPendingToReady(const TSongPtr& song);

 private:
  // A pick waiting for its scan or its admission, with its own credit-free flag.
  struct Pick {
    TSongPtr song;
    bool creditFree = false;
  };

  // Queue, ready and pending songs, each once, into all (whose capacity is reused).
  void buildSnapshot(QList<TSongPtr>& all);
  void dropCovers(const TSongPtr& song);
  void stopScanner();
  void reportCredit();
  // Calls tell on every observer, in the order they came.
  template <typename Call>
  void notify(Call tell);

  std::recursive_mutex queueLock_;
  std::recursive_mutex scanLock_;
  QList<TSongPtr> songs_;
  QList<TSongPtr> displayedSongs_;
  QList<Pick> readySongs_;
  QList<Pick> pendingSongs_;
  bool pendingOpen_ = true;
  int totalSeconds_ = 0;
  TSongPtr lastTakenSong_;
  bool inStep_ = false;

  bool masterQueue_ = false;
  bool creditMode_ = false;
  int credit_ = 0;
  CreditObserver* creditObserver_ = nullptr;
  QList<PlayQueueObserver*> observers_;

  QueueHost* host_;
  PeakScanSources scanSources_;
  std::unique_ptr<TScanPeakThread> scanThread_;
};
