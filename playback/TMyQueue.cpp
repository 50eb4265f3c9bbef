#include "playback/TMyQueue.h"

#include <QAction>
#include <QMenu>
#include <QThread>
#include <algorithm>

#include "platform/log/Log.h"
#include "playback/IdleQueueHost.h"
#include "playback/PlayQueue.h"
#include "playback/QueueSongsLock.h"

namespace {

QString skipCaption(const TSong& song) { return song.GetArtist() + QStringLiteral(" - ") + song.GetTitle(); }

}  // namespace

TMyQueue::TMyQueue(QWidget* parent) : TQuivListControl(parent) {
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
  if (queue_) queue_->RemoveObserver(*this);
  // The sub-items are the view's; the menu may outlive it.
  clearSkipItems();
}

// ---------------------------------------------------------------------------
// The queue shown

void TMyQueue::SetQueue(PlayQueue* queue) {
  if (queue_ == queue) return;
  if (queue_) queue_->RemoveObserver(*this);
  queue_ = queue;
  if (queue_) queue_->AddObserver(*this);
  SetSkipMenu(skipMenu_);
  Paint();
}

const QList<TSongPtr>& TMyQueue::DisplayedSongs() const {
  return queue_ ? queue_->DisplayedSongs() : copiedSongs_;
}

void TMyQueue::SetSongs(const QList<TSongPtr>& list) {
  copiedSongs_ = list;
  Paint();
}

QueueHost& TMyQueue::host() const { return queue_ ? queue_->Host() : IdleQueueHost::Instance(); }

void TMyQueue::QueueChanged(const QList<TSongPtr>& /*songs*/) { Paint(); }

void TMyQueue::SongQueued(int index, const TSongPtr& song) {
  insertSkipItem(index, song);
  wakeTick();
}

void TMyQueue::SongUnqueued(int index) {
  removeSkipItem(index);
  wakeTick();
}

void TMyQueue::QueuedCleared() {
  clearSkipItems();
  wakeTick();
}

// A song starting ends whatever bubble is showing.
void TMyQueue::FrontSongTaken(const TSongPtr& /*song*/) {
  hintTimer_.stop();
  // The now-playing block follows the song that starts, and its time left while it plays.
  wakeTick();
}

void TMyQueue::PickRefusedForCredit() {
  ShowHint(NoCreditTitleText, NoCreditText, QStringLiteral("0"), 10000);
}

void TMyQueue::PickAnnounced(const QString& text, const TSongPtr& song, int ms) {
  ShowHint(text, song, true, ms);
}

void TMyQueue::CreditShownChanged() { Paint(); }

// The queue admits a song only while its list moves and no update is open.
bool TMyQueue::HoldsAdmission() { return !Animate() || UpdateNesting > 0 || Updating.load(); }

void TMyQueue::QueueGone() {
  queue_ = nullptr;
  clearSkipItems();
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
  QueueSongsLock lock(queue_);
  TQuivListControl::PaintTimerFired();
  const int top = ListTop;
  StepListPosition();
  rowsMoving_ = ListTop != top;
  if (detailed) Log::detail(tickPrefix() + QStringLiteral("): Before paint"));
  // A tick that changed nothing shown leaves the frame on screen as it is.
  if (frameKey() != paintedKey_) Paint();
  paceTick();
  inPaintTick_ = false;
  if (detailed) Log::detail(tickPrefix() + QStringLiteral("): Ended"));
}

bool TMyQueue::TickHasWork() {
  // While a song plays its time left changes every second. A bubble needs no tick: its own timer
  // ends it with a paint.
  return TQuivListControl::TickHasWork() || rowsMoving_ || host().CurrentSong() != nullptr;
}

void TMyQueue::paceTick() {
  const int left = host().SecondsLeft();
  stillTicks_ = left == tickSecondsLeft_ ? stillTicks_ + 1 : 0;
  tickSecondsLeft_ = left;
  const bool still = stillTicks_ >= kTicksBeforeStill && !rowsMoving_ && !TQuivListControl::TickHasWork();
  const int interval = still ? kStillTickMs : PaintInterval();
  if (PaintTimer().interval() != interval) PaintTimer().setInterval(interval);
}

void TMyQueue::wakeTick() {
  if (QThread::currentThread() != thread()) {
    // A library scan's removal: the timer is the GUI thread's.
    QMetaObject::invokeMethod(
        this, [this] { wakeTick(); }, Qt::QueuedConnection);
    return;
  }
  stillTicks_ = 0;
  if (PaintTimer().interval() != PaintInterval()) PaintTimer().setInterval(PaintInterval());
  WakePaintTimer();
}

QString TMyQueue::tickPrefix() const { return QStringLiteral("TMyQueue::PaintTimerFired(%1").arg(Tag()); }

// ---------------------------------------------------------------------------
// Properties

void TMyQueue::SetShowPlayCount(bool on) {
  showPlayCount_ = on;
  dropRowBitmapsAndRepaint();
}

void TMyQueue::SetRatings(bool on) {
  showRatings_ = on;
  dropRowBitmapsAndRepaint();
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

// ---------------------------------------------------------------------------
// Skip menu: sub-item i names the song at index i of the queue's queued list.

void TMyQueue::SetSkipMenu(QMenu* menu) {
  clearSkipItems();
  skipMenu_ = menu;
  if (!queue_) return;
  QueueSongsLock lock(queue_);
  const QList<TSongPtr>& songs = queue_->Songs();
  for (int i = 0; i < songs.size(); ++i) insertSkipItem(i, songs[i]);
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

// Rows with covers give up height, down to the compact rows' height, so that at least
// kFittingRows queued rows show beside the now-playing block.
int TMyQueue::CalculateItemHeight() {
  if (compactView_) return GetItemNoCoverHeight();
  const int fitting = ListArea().height() / kFittingRows;
  return std::min(GetItemCoverHeight(), std::max(GetItemNoCoverHeight(), fitting));
}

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
