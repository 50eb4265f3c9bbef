/*
 * Holds the songs waiting to be played and leads each pick through three lists: pending until its
 * peak scan, ready after it, and then the queue proper, which AdmitNext fills by one song per
 * call. Songs are played from the front of that last list, while counts, look-ups and the display
 * cover all three. Observers hear of single insertions and removals by index, and after a change
 * they get a fresh snapshot of the whole. The queue lock guards the admitted songs and the scan
 * lock the two waiting lists; code that needs both takes the queue lock first.
 */
#include "playback/PlayQueue.h"

#include <QSet>

#include "platform/log/Log.h"
#include "playback/CreditObserver.h"
#include "playback/IdleQueueHost.h"
#include "playback/PlayQueueObserver.h"
#include "playback/TScanPeakThread.h"

namespace {

// A song of no library root: built from a file outside the roots, held only by the queue.
bool isRootless(const TSong& song) {
  const QString category = song.GetCategory();
  return category.isEmpty() || category == QLatin1String("0");
}

}  // namespace

PlayQueue::PlayQueue() : host_(&IdleQueueHost::Instance()) {}

PlayQueue::~PlayQueue() {
  // The scanner works on this object's lists, so its thread has to end before anything else is
  // taken down.
  stopScanner();
  const QList<PlayQueueObserver*> observers = observers_;
  // Emptied before the calls, so an observer that detaches itself in QueueGone finds nothing left
  // to remove.
  observers_.clear();
  for (PlayQueueObserver* observer : observers) observer->QueueGone();
}

template <typename Call>
void PlayQueue::notify(Call tell) {
  // A copy: an observer may detach itself while it is told.
  const QList<PlayQueueObserver*> observers = observers_;
  // An observer detached by another one during the round is still called, so it must stay alive
  // until the round is over.
  for (PlayQueueObserver* observer : observers) tell(*observer);
}

void PlayQueue::AddObserver(PlayQueueObserver& observer) {
  // Only the pointer is kept, and a second registration is ignored, so nobody is told twice.
  if (!observers_.contains(&observer)) observers_.append(&observer);
}

void PlayQueue::RemoveObserver(PlayQueueObserver& observer) { observers_.removeAll(&observer); }

// ---------------------------------------------------------------------------
// Admission

void PlayQueue::AddSongsToQueueDelayed(const QList<TSongPtr>& list, bool atTopNow, bool creditFree) {
  Log::MethodScope scope(QStringLiteral("AddSongsToQueueDelayed"));
  if (list.isEmpty()) return;
  // The direct way past the scan: only the first song of the list is used, and it goes to the
  // front at once, whatever the state of the pending list.
  if (atTopNow) {
    std::lock_guard<std::recursive_mutex> lock(queueLock_);
    AddSongToQueue(list.first(), true, creditFree);
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> scan(scanLock_);
    // The pending list is open only while this is the master queue; otherwise the songs are
    // dropped and logged.
    if (!pendingOpen_) {
      Log::error(
          QStringLiteral("AddSongsToQueueDelayed: no pending list, %1 songs dropped").arg(list.size()));
      return;
    }
    for (const TSongPtr& song : list) {
      // The credit mark travels with the pick, because credit is charged at admission and not
      // here.
      if (song) pendingSongs_.append({song, creditFree});
    }
  }
  // Woken with the scan lock already released. The snapshot below also needs it free, since it
  // takes the queue lock first and the scan lock second.
  if (scanThread_) scanThread_->Wake();
  FireQueueChanged();
}

bool PlayQueue::AddSongToQueue(const TSongPtr& song, bool atTop, bool creditFree) {
  Log::MethodScope scope(QStringLiteral("AddSongToQueue"));
  if (!song) return false;
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  // Credit is checked only in credit mode, and random or credit-free songs pass without it. With a
  // credit of 1 the first pick lowers it to 0 and the second is refused; a negative credit neither
  // refuses nor goes down.
  if (creditMode_ && !creditFree && !song->IsRandomSong()) {
    if (credit_ == 0) {
      notify([](PlayQueueObserver& observer) { observer.PickRefusedForCredit(); });
      // AdmitNext has already taken a refused pick from the ready list, so the display must be
      // told that it is gone.
      FireQueueChanged();
      return false;
    }
    if (credit_ > 0) {
      --credit_;
      reportCredit();
    }
  }
  const int index = atTop ? 0 : int(songs_.size());
  songs_.insert(index, song);
  Log::message(QStringLiteral("AddSongToQueue: song=") + song->GetFileName());
  // The sum covers admitted songs only. Ready and pending picks add nothing until they get here.
  totalSeconds_ += song->GetDuration();
  notify([&](PlayQueueObserver& observer) { observer.SongQueued(index, song); });
  FireQueueChanged();
  return true;
}

void PlayQueue::AdmitNext() {
  // Observers are called while a song is admitted, and one of them may lead back here. The flag
  // keeps that from admitting a second song within the same step.
  if (inStep_) return;
  // A single observer is enough to hold admission. The list is walked without a copy, so
  // HoldsAdmission must not attach or detach observers.
  for (PlayQueueObserver* observer : std::as_const(observers_)) {
    if (observer->HoldsAdmission()) return;
  }
  inStep_ = true;
  {
    std::lock_guard<std::recursive_mutex> lock(queueLock_);
    if (masterQueue_) {
      std::lock_guard<std::recursive_mutex> scan(scanLock_);
      if (!readySongs_.isEmpty()) {
        const Pick pick = readySongs_.takeFirst();
        AddSongToQueue(pick.song, false, pick.creditFree);
      }
    }
  }
  inStep_ = false;
}

bool PlayQueue::HasReadyPicks() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  return !readySongs_.isEmpty();
}

void PlayQueue::FireQueueChanged() {
  buildSnapshot(displayedSongs_);
  notify([this](PlayQueueObserver& observer) { observer.QueueChanged(displayedSongs_); });
}

void PlayQueue::AnnouncePick(const QString& text, const TSongPtr& song, int ms) {
  notify([&](PlayQueueObserver& observer) { observer.PickAnnounced(text, song, ms); });
}

// A size of 0 means no limit. Waiting picks count too: with a size of 10, seven admitted and three
// pending songs make the queue full.
bool PlayQueue::IsFull(int queueSize) { return queueSize != 0 && queueSize <= GetQueueCount(); }

// ---------------------------------------------------------------------------
// Taking and moving

TSongPtr PlayQueue::RemoveSongFromQueue() {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  // Null does not mean that the queue is empty for the user: picks may still be waiting for their
  // scan or admission.
  if (songs_.isEmpty()) return nullptr;
  // The covers of a taken song are kept until the next one is taken, so they remain available in
  // the meantime.
  if (lastTakenSong_) dropCovers(lastTakenSong_);
  TSongPtr song = songs_.takeFirst();
  Log::message(QStringLiteral("RemoveSongFromQueue: song=") + song->GetFileName());
  totalSeconds_ -= song->GetDuration();
  notify([&](PlayQueueObserver& observer) {
    observer.SongUnqueued(0);
    observer.FrontSongTaken(song);
  });
  lastTakenSong_ = song;
  FireQueueChanged();
  return song;
}

void PlayQueue::MoveSongToTop(const TSongPtr& song) {
  if (!song) return;
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  const qsizetype index = songs_.indexOf(song);
  if (index < 0) {
    // A song not yet admitted goes straight to the front and costs no credit.
    AddSongsToQueueDelayed({song}, true, true);
  } else {
    songs_.move(index, 0);
    // Told as a removal followed by an insertion, so an observer that mirrors the list by index
    // stays in step: a song at 2 gives SongUnqueued(2) and then SongQueued(0). The total time does
    // not change.
    notify([&](PlayQueueObserver& observer) {
      observer.SongUnqueued(int(index));
      observer.SongQueued(0, song);
    });
  }
  FireQueueChanged();
}

void PlayQueue::RemoveFromQueue(const TSongPtr& song) {
  if (!song) return;
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  const qsizetype index = songs_.indexOf(song);
  bool removed = false;
  if (index >= 0) {
    totalSeconds_ -= song->GetDuration();
    songs_.removeAt(index);
    notify([&](PlayQueueObserver& observer) { observer.SongUnqueued(int(index)); });
    removed = true;
  }
  // A pick still waiting for its scan or its admission is listed as queued, so it goes too. The
  // scanner only moves a song that is still first, so taking one out under it is safe.
  {
    std::lock_guard<std::recursive_mutex> scan(scanLock_);
    const auto isSong = [&](const Pick& pick) { return pick.song == song; };
    // The removal stands to the left of the "or" on purpose: with removed first, a song already
    // found above would end the test early and its waiting picks would stay.
    removed = readySongs_.removeIf(isSong) > 0 || removed;
    removed = pendingSongs_.removeIf(isSong) > 0 || removed;
  }
  if (removed) {
    FireQueueChanged();
    dropCovers(song);
  }
  if (lastTakenSong_ == song) lastTakenSong_.reset();
}

void PlayQueue::ClearQueue() {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  pendingSongs_.clear();
  readySongs_.clear();
  std::unique_lock<std::recursive_mutex> songLock;
  // The host may have no song lock. If it has one, it is held to the end, so the current song does
  // not change between the comparison and ForgetCurrentSong.
  if (std::recursive_mutex* lock = host_->SongLock())
    songLock = std::unique_lock<std::recursive_mutex>(*lock);
  for (qsizetype i = songs_.size() - 1; i >= 0; --i) {
    const TSongPtr& song = songs_[i];
    dropCovers(song);
    // Songs from the library may stay current after the queue is cleared; only a rootless one is
    // forgotten.
    if (!isRootless(*song)) continue;
    if (lastTakenSong_ == song) lastTakenSong_.reset();
    // The queue held the only claim on a rootless song: nothing shows it as playing any more.
    if (host_->CurrentSong() == song) host_->ForgetCurrentSong();
  }
  if (lastTakenSong_) {
    dropCovers(lastTakenSong_);
    lastTakenSong_.reset();
  }
  songs_.clear();
  // One call stands for all removals, so observers get no SongUnqueued for the single songs.
  notify([](PlayQueueObserver& observer) { observer.QueuedCleared(); });
  totalSeconds_ = 0;
  FireQueueChanged();
}

void PlayQueue::SkipQueuedSong(int index) {
  // Held over both the look-up and the removal, which works because the lock is recursive. The
  // index counts through all three lists, and one out of range yields null, which RemoveFromQueue
  // ignores.
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  RemoveFromQueue(GetQueuedSong(index));
}

// ---------------------------------------------------------------------------
// Queries

QList<TSongPtr> PlayQueue::GetAllSongs() {
  QList<TSongPtr> all;
  buildSnapshot(all);
  return all;
}

void PlayQueue::buildSnapshot(QList<TSongPtr>& all) {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  all.clear();
  all.reserve(songs_.size() + readySongs_.size() + pendingSongs_.size());
  // Linear in the lists: a playlist of thousands enters the display one song per step.
  QSet<const TSong*> seen;
  // The set grows only when a song is new to it, so comparing its size before and after tells
  // whether to list the song. One that stands in several lists appears once, at its earliest
  // place: admitted, then ready, then pending.
  seen.reserve(all.capacity());
  auto add = [&](const TSongPtr& song) {
    const qsizetype before = seen.size();
    seen.insert(song.get());
    if (seen.size() != before) all.append(song);
  };
  for (const TSongPtr& song : songs_) add(song);
  for (const Pick& pick : readySongs_) add(pick.song);
  for (const Pick& pick : pendingSongs_) add(pick.song);
}

int PlayQueue::GetQueueCount() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  // Waiting picks are included, so PlayLoop does not let the chooser pick a song while a user's
  // pick is still being scanned.
  return int(songs_.size() + readySongs_.size() + pendingSongs_.size());
}

TSongPtr PlayQueue::GetQueuedSong(int index) {
  const QList<TSongPtr> all = GetAllSongs();
  return index >= 0 && index < all.size() ? all[index] : nullptr;
}

TSongPtr PlayQueue::GetQueuedSongFromPath(const QString& path) {
  for (const TSongPtr& song : GetAllSongs()) {
    if (song->GetFileName() == path) return song;
  }
  return nullptr;
}

bool PlayQueue::IsSongInQueue(const TSongPtr& song) {
  // Compares paths, not objects: another TSong for the same file counts as queued.
  return song && GetQueuedSongFromPath(song->GetFileName()) != nullptr;
}

QList<TSongPtr> PlayQueue::ReadySongs() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  QList<TSongPtr> list;
  for (const Pick& pick : readySongs_) list.append(pick.song);
  return list;
}

QList<TSongPtr> PlayQueue::PendingSongs() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  QList<TSongPtr> list;
  for (const Pick& pick : pendingSongs_) list.append(pick.song);
  return list;
}

// ---------------------------------------------------------------------------
// Properties

void PlayQueue::SetMasterQueue(bool on) {
  masterQueue_ = on;
  if (on) {
    {
      std::lock_guard<std::recursive_mutex> scan(scanLock_);
      // Opened before the scanner starts. Switching on twice does no harm, as a running scanner is
      // kept.
      pendingOpen_ = true;
    }
    if (!scanThread_) {
      scanThread_ = std::make_unique<TScanPeakThread>(*this);
      scanThread_->start();
    }
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> scan(scanLock_);
    // Picks not yet scanned are lost when the master role ends. Ready ones stay, but AdmitNext
    // leaves them alone until the role is switched on again.
    pendingSongs_.clear();
    pendingOpen_ = false;
  }
  // Called with the scan lock released: the scanner needs that lock for its own work, and waiting
  // for the thread while holding it could block for ever.
  stopScanner();
}

void PlayQueue::stopScanner() {
  if (!scanThread_) return;
  scanThread_->RequestStop();
  scanThread_->wait();
  scanThread_.reset();
}

void PlayQueue::SetCredit(int credit) {
  const bool changed = credit != credit_;
  credit_ = credit;
  // The display is told on every call, even for an equal value, but the credit observer hears only
  // of a real change.
  notify([](PlayQueueObserver& observer) { observer.CreditShownChanged(); });
  if (changed) reportCredit();
}

void PlayQueue::SetCreditMode(bool on) {
  creditMode_ = on;
  notify([](PlayQueueObserver& observer) { observer.CreditShownChanged(); });
}

void PlayQueue::reportCredit() {
  if (creditObserver_) creditObserver_->CreditChanged(credit_);
}

void PlayQueue::SetPeakScanSources(PeakScanSources sources) {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  scanSources_ = std::move(sources);
}

PeakScanSources PlayQueue::GetPeakScanSources() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  // Handed out as a copy, so the caller can go on using it after the lock is released.
  return scanSources_;
}

void PlayQueue::dropCovers(const TSongPtr& song) {
  if (song) host_->DropCovers(song);
}

// ---------------------------------------------------------------------------
// Peak scanner side (the caller holds the scan lock)

TSongPtr PlayQueue::FirstPendingSong() const {
  return pendingSongs_.isEmpty() ? nullptr : pendingSongs_.first().song;
}

bool PlayQueue::MoveFirstPendingToReady(const TSongPtr& song) {
  // The first pick stays in the list while it is scanned and may be removed or cleared in the
  // meantime. False then tells the scanner that its song is no longer first, and nothing is moved.
  if (pendingSongs_.isEmpty() || pendingSongs_.first().song != song) return false;
  readySongs_.append(pendingSongs_.takeFirst());
  // Runs under the caller's scan lock, so the host must not wait for the queue lock here: other
  // paths hold that one while they ask for the scan lock.
  host_->PickReady();
  return true;
}
