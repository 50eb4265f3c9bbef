#include "playback/TMyQueue.h"

#include <QAction>
#include <QMenu>
#include <QSet>

#include "platform/log/Log.h"
#include "playback/CreditObserver.h"
#include "playback/IdleQueueHost.h"
#include "playback/TScanPeakThread.h"

namespace {

// A song of no library root: built from a file outside the roots, held only by the queue.
bool isRootless(const TSong& song) {
  const QString category = song.GetCategory();
  return category.isEmpty() || category == QLatin1String("0");
}

QString skipCaption(const TSong& song) { return song.GetArtist() + QStringLiteral(" - ") + song.GetTitle(); }

}  // namespace

TMyQueue::TMyQueue(QWidget* parent) : TQuivListControl(parent), host_(&IdleQueueHost::Instance()) {
  SetShowCovers(true);
  SetShowSubItems(false);
  SetFreeSongsOnExit(false);
  SetTransparent(true);
  setFocusPolicy(Qt::NoFocus);  // TabStop off
  hintTimer_.setSingleShot(false);
  connect(&hintTimer_, &QTimer::timeout, this, [this] { HintTimerFired(); });
  deferredHint_.ms = -1;
}

TMyQueue::~TMyQueue() {
  hintTimer_.stop();
  stopScanner();
  // The sub-items are the queue's; the menu may outlive it.
  clearSkipItems();
}

// ---------------------------------------------------------------------------
// Admission

void TMyQueue::AddSongsToQueueDelayed(const QList<TSongPtr>& list, bool atTopNow, bool creditFree) {
  Log::MethodScope scope(QStringLiteral("AddSongsToQueueDelayed"));
  if (list.isEmpty()) return;
  if (atTopNow) {
    std::lock_guard<std::recursive_mutex> lock(queueLock_);
    AddSongToQueue(list.first(), true, creditFree);
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> scan(scanLock_);
    if (!pendingOpen_) {
      Log::error(
          QStringLiteral("AddSongsToQueueDelayed: no pending list, %1 songs dropped").arg(list.size()));
      return;
    }
    for (const TSongPtr& song : list) {
      if (song) pendingSongs_.append({song, creditFree});
    }
  }
  if (scanThread_) scanThread_->Wake();
  FireQueueChanged();
}

bool TMyQueue::AddSongToQueue(const TSongPtr& song, bool atTop, bool creditFree) {
  Log::MethodScope scope(QStringLiteral("AddSongToQueue"));
  if (!song) return false;
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  if (CreditMode && !creditFree && !song->IsRandomSong()) {
    if (credit_ == 0) {
      ShowHint(NoCreditTitleText, NoCreditText, QStringLiteral("0"), 10000);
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
  totalSeconds_ += song->GetDuration();
  insertSkipItem(index, song);
  FireQueueChanged();
  return true;
}

void TMyQueue::PaintTimerFired() {
  if (inPaintTick_) return;
  inPaintTick_ = true;
  if (!Animate() || UpdateNesting > 0 || Updating.load()) {
    inPaintTick_ = false;
    return;
  }
  const bool detailed = Log::detailedEnabled();
  if (detailed) Log::detail(tickPrefix() + QStringLiteral("): Started"));
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  std::unique_lock<std::recursive_mutex> scan(scanLock_, std::defer_lock);
  if (masterQueue_) {
    scan.lock();
    if (!readySongs_.isEmpty()) {
      const Pick pick = readySongs_.takeFirst();
      AddSongToQueue(pick.song, false, pick.creditFree);
    }
  }
  TQuivListControl::PaintTimerFired();
  StepListPosition();
  if (detailed) Log::detail(tickPrefix() + QStringLiteral("): Before paint"));
  Paint();
  inPaintTick_ = false;
  if (scan.owns_lock()) scan.unlock();
  if (detailed) Log::detail(tickPrefix() + QStringLiteral("): Ended"));
}

QString TMyQueue::tickPrefix() const { return QStringLiteral("TMyQueue::PaintTimerFired(%1").arg(Tag()); }

void TMyQueue::FireQueueChanged() {
  buildSnapshot(displayedSongs_);
  emit OnQueueChanged(this, displayedSongs_);
  Paint();
}

// ---------------------------------------------------------------------------
// Taking and moving

TSongPtr TMyQueue::RemoveSongFromQueue() {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  if (songs_.isEmpty()) return nullptr;
  if (lastTakenSong_) dropCovers(lastTakenSong_);
  TSongPtr song = songs_.takeFirst();
  Log::message(QStringLiteral("RemoveSongFromQueue: song=") + song->GetFileName());
  totalSeconds_ -= song->GetDuration();
  removeSkipItem(0);
  // A song starting ends whatever bubble is showing.
  hintTimer_.stop();
  lastTakenSong_ = song;
  FireQueueChanged();
  return song;
}

void TMyQueue::MoveSongToTop(const TSongPtr& song) {
  if (!song) return;
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  const qsizetype index = songs_.indexOf(song);
  if (index < 0) {
    AddSongsToQueueDelayed({song}, true, true);
  } else {
    songs_.move(index, 0);
    removeSkipItem(int(index));
    insertSkipItem(0, song);
  }
  FireQueueChanged();
}

void TMyQueue::RemoveFromQueue(const TSongPtr& song) {
  if (!song) return;
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  const qsizetype index = songs_.indexOf(song);
  bool removed = false;
  if (index >= 0) {
    totalSeconds_ -= song->GetDuration();
    songs_.removeAt(index);
    removeSkipItem(int(index));
    removed = true;
  }
  // A pick still waiting for its scan or its admission is listed as queued, so it goes too. The
  // scanner only moves a song that is still first, so taking one out under it is safe.
  {
    std::lock_guard<std::recursive_mutex> scan(scanLock_);
    const auto isSong = [&](const Pick& pick) { return pick.song == song; };
    removed = readySongs_.removeIf(isSong) > 0 || removed;
    removed = pendingSongs_.removeIf(isSong) > 0 || removed;
  }
  if (removed) {
    FireQueueChanged();
    dropCovers(song);
  }
  if (lastTakenSong_ == song) lastTakenSong_.reset();
}

void TMyQueue::ClearQueue() {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  pendingSongs_.clear();
  readySongs_.clear();
  std::unique_lock<std::recursive_mutex> songLock;
  if (std::recursive_mutex* lock = host_->SongLock()) songLock = std::unique_lock<std::recursive_mutex>(*lock);
  for (qsizetype i = songs_.size() - 1; i >= 0; --i) {
    const TSongPtr& song = songs_[i];
    dropCovers(song);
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
  clearSkipItems();
  totalSeconds_ = 0;
  FireQueueChanged();
}

void TMyQueue::SkipQueuedSong(int index) {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  RemoveFromQueue(GetQueuedSong(index));
}

// ---------------------------------------------------------------------------
// Queries

QList<TSongPtr> TMyQueue::GetAllSongs() {
  QList<TSongPtr> all;
  buildSnapshot(all);
  return all;
}

void TMyQueue::buildSnapshot(QList<TSongPtr>& all) {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  all.clear();
  all.reserve(songs_.size() + readySongs_.size() + pendingSongs_.size());
  // Linear in the lists: a playlist of thousands enters the display one song per tick.
  QSet<const TSong*> seen;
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

int TMyQueue::GetQueueCount() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  return int(songs_.size() + readySongs_.size() + pendingSongs_.size());
}

TSongPtr TMyQueue::GetQueuedSong(int index) {
  const QList<TSongPtr> all = GetAllSongs();
  return index >= 0 && index < all.size() ? all[index] : nullptr;
}

TSongPtr TMyQueue::GetQueuedSongFromPath(const QString& path) {
  for (const TSongPtr& song : GetAllSongs()) {
    if (song->GetFileName() == path) return song;
  }
  return nullptr;
}

bool TMyQueue::IsSongInQueue(const TSongPtr& song) {
  return song && GetQueuedSongFromPath(song->GetFileName()) != nullptr;
}

QList<TSongPtr> TMyQueue::ReadySongs() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  QList<TSongPtr> list;
  for (const Pick& pick : readySongs_) list.append(pick.song);
  return list;
}

QList<TSongPtr> TMyQueue::PendingSongs() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  QList<TSongPtr> list;
  for (const Pick& pick : pendingSongs_) list.append(pick.song);
  return list;
}

void TMyQueue::SetSongs(const QList<TSongPtr>& list) {
  displayedSongs_ = list;
  Paint();
}

// ---------------------------------------------------------------------------
// Properties

void TMyQueue::SetMasterQueue(bool on) {
  masterQueue_ = on;
  if (on) {
    {
      std::lock_guard<std::recursive_mutex> scan(scanLock_);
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
    pendingSongs_.clear();
    pendingOpen_ = false;
  }
  stopScanner();
}

void TMyQueue::stopScanner() {
  if (!scanThread_) return;
  scanThread_->RequestStop();
  scanThread_->wait();
  scanThread_.reset();
}

void TMyQueue::SetShowPlayCount(bool on) {
  showPlayCount_ = on;
  dropRowBitmapsAndRepaint();
}

void TMyQueue::SetRatings(bool on) {
  showRatings_ = on;
  dropRowBitmapsAndRepaint();
}

void TMyQueue::SetCredit(int credit) {
  const bool changed = credit != credit_;
  credit_ = credit;
  Paint();
  if (changed) reportCredit();
}

void TMyQueue::reportCredit() {
  if (creditObserver_) creditObserver_->CreditChanged(credit_);
}

void TMyQueue::SetCompactView(bool on) {
  compactView_ = on;
  dropRowBitmapsAndRepaint();
}

void TMyQueue::SetPictureVideo(const QImage& picture) {
  pictureVideo_ = picture;
  Paint();
}

void TMyQueue::SetPictureKaraoke(const QImage& picture) {
  pictureKaraoke_ = picture;
  Paint();
}

void TMyQueue::SetPictureFavorite(const QImage& picture) {
  pictureFavorite_ = picture;
  Paint();
}

void TMyQueue::SetPeakScanSources(PeakScanSources sources) {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  scanSources_ = std::move(sources);
}

PeakScanSources TMyQueue::GetPeakScanSources() {
  std::lock_guard<std::recursive_mutex> scan(scanLock_);
  return scanSources_;
}

// ---------------------------------------------------------------------------
// Skip menu: sub-item i names the song at index i of Songs.

void TMyQueue::SetSkipMenu(QMenu* menu) {
  clearSkipItems();
  skipMenu_ = menu;
  for (int i = 0; i < songs_.size(); ++i) insertSkipItem(i, songs_[i]);
}

void TMyQueue::insertSkipItem(int index, const TSongPtr& song) {
  if (skipMenu_ == nullptr) {
    clearSkipItems();  // the menu is gone: its items no longer stand for anything
    return;
  }
  auto* item = new QAction(skipCaption(*song), this);
  QAction* before = index < skipItems_.size() ? skipItems_[index] : nullptr;
  skipMenu_->insertAction(before, item);
  skipItems_.insert(index, item);
}

void TMyQueue::removeSkipItem(int index) {
  if (skipMenu_ == nullptr) {
    clearSkipItems();
    return;
  }
  if (index < 0 || index >= skipItems_.size()) return;
  delete skipItems_.takeAt(index);  // deleting an action takes it out of its menu
}

void TMyQueue::clearSkipItems() {
  qDeleteAll(skipItems_);
  skipItems_.clear();
}

void TMyQueue::dropCovers(const TSongPtr& song) {
  if (song) host_->DropCovers(song);
}

// ---------------------------------------------------------------------------
// Hint bubble

// Before the first window paint there are no fonts to draw with: the request
// waits (the last one wins) and is shown right after that paint.
bool TMyQueue::deferHintUntilPainted(const QueueHint& hint) {
  hintTimer_.stop();
  if (!IsInitialized()) {
    deferredHint_ = hint;
    return true;
  }
  deferredHint_ = QueueHint{};
  deferredHint_.ms = -1;
  return false;
}

void TMyQueue::ShowHint(const QString& title, const QString& text, const QString& image, int ms) {
  QueueHint hint;
  hint.title = title;
  hint.text = text;
  hint.image = image;
  hint.ms = ms;
  if (deferHintUntilPainted(hint)) return;
  const QRect bubble = hint.fullSize() ? FullSizeBubble() : StandardBubble();
  CreateHint(title, text, image, bubble.width(), bubble.height());
  showHintNow(hint);
}

void TMyQueue::ShowHint(const QString& text, const TSongPtr& song, bool /*flag*/, int ms) {
  QueueHint hint;
  hint.title = text;
  hint.song = song;
  hint.ms = ms;
  hint.songBubble = true;
  if (deferHintUntilPainted(hint)) return;
  const QRect bubble = StandardBubble();
  createSongHint(text, song, bubble.width(), bubble.height());
  showHintNow(hint);
}

void TMyQueue::showHintNow(const QueueHint& hint) {
  hint_ = hint;
  if (hint.ms > 0) {
    hintTimer_.setInterval(hint.ms);
    hintTimer_.start();
  }
  Paint();
}

void TMyQueue::HintTimerFired() {
  hintTimer_.stop();
  Paint();
}

// ---------------------------------------------------------------------------
// List control

void TMyQueue::ListChanged() {}

int TMyQueue::CalculateItemHeight() { return compactView_ ? GetItemNoCoverHeight() : GetItemCoverHeight(); }

void TMyQueue::BeginUpdate() {
  ++UpdateNesting;
  Log::message(QStringLiteral("Queue: BeginUpdate(). count=<%1>").arg(UpdateNesting));
  Updating.store(true);
  Paint();
}

void TMyQueue::EndUpdate() {
  --UpdateNesting;
  Log::message(QStringLiteral("Queue: EndUpdate(). count=<%1>").arg(UpdateNesting));
  if (UpdateNesting <= 0) {
    Updating.store(false);
    ListChanged();
    Paint();
  } else {
    Log::message(QStringLiteral("Queue: Ignoring EndUpdate()"));
  }
}

void TMyQueue::PaintWindow() {
  BeginUpdate();
  if (!IsInitialized()) MakeDrawingResources();
  EndUpdate();
  showDeferredHint();
}

void TMyQueue::paintEvent(QPaintEvent* event) {
  TQuivListControl::paintEvent(event);
  // Shown from the event loop: its paint must not run inside this one.
  if (deferredHint_.ms != -1)
    QMetaObject::invokeMethod(
        this, [this] { showDeferredHint(); }, Qt::QueuedConnection);
}

void TMyQueue::showDeferredHint() {
  if (!IsInitialized() || deferredHint_.ms == -1) return;
  const QueueHint deferred = deferredHint_;
  if (deferred.songBubble)
    ShowHint(deferred.title, deferred.song, false, deferred.ms);
  else
    ShowHint(deferred.title, deferred.text, deferred.image, deferred.ms);
}

// ---------------------------------------------------------------------------
// Peak scanner side (the caller holds the scan lock)

TSongPtr TMyQueue::FirstPendingSong() const {
  return pendingSongs_.isEmpty() ? nullptr : pendingSongs_.first().song;
}

bool TMyQueue::MoveFirstPendingToReady(const TSongPtr& song) {
  if (pendingSongs_.isEmpty() || pendingSongs_.first().song != song) return false;
  readySongs_.append(pendingSongs_.takeFirst());
  return true;
}
