#include "controls/TQuivLibraryControl.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <exception>

#include "controls/CoverCache.h"
#include "controls/CoverCacheLock.h"
#include "controls/RowCoverWalker.h"
#include "controls/TCoverThread.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "core/SongTextSearch.h"
#include "core/TagTextNeedle.h"
#include "platform/keys/KeyText.h"
#include "platform/log/Log.h"

namespace {

constexpr TColor kWhite = 0x00FFFFFF;
constexpr TColor kGreen = 0x00008000;
// About a frame at 60 Hz.
constexpr int kEndStepGapMs = 16;

}  // namespace

TQuivLibraryControl::TQuivLibraryControl(QWidget* parent)
    : TQuivListControl(parent),
      azFont_{QStringLiteral("Tahoma"), -11, fsBold, kWhite},
      azHotFont_{QStringLiteral("Tahoma"), -16, fsBold, kGreen} {
  // The letter bar's hover follows the pointer with no button held.
  setMouseTracking(true);
}

TQuivLibraryControl::~TQuivLibraryControl() { StopAndWaitForCoverThread(); }

// ---------------------------------------------------------------------------
// Update mode and the cover thread

void TQuivLibraryControl::BeginUpdate() {
  // An update begun between the turns of an ending one ends it itself.
  ++endTurn_;
  endingInTurns_ = false;
  ++UpdateNesting;
  Log::message(QStringLiteral("Library: BeginUpdate(). count=<%1>").arg(UpdateNesting));
  StopAndWaitForCoverThread();
  Updating = true;
  Paint();
}

void TQuivLibraryControl::EndUpdate() {
  if (!endUpdateFirstTurn()) return;
  openSelectedRow();
  startCoverThread();
}

void TQuivLibraryControl::EndUpdateInTurns() {
  if (!endUpdateFirstTurn()) return;
  const quint64 turn = endTurn_;
  endingInTurns_ = true;
  // Each step comes a frame after the one before: the browser's frame, then
  // the song list of its open row, then the cover thread. Between them the
  // window paints and waits for input like any other time. An update begun
  // meanwhile drops what is left.
  QTimer::singleShot(kEndStepGapMs, this, [this, turn] {
    if (turn != endTurn_) return;
    openSelectedRow();
    QTimer::singleShot(kEndStepGapMs, this, [this, turn] {
      if (turn != endTurn_) return;
      endingInTurns_ = false;
      startCoverThread();
    });
  });
}

bool TQuivLibraryControl::endUpdateFirstTurn() {
  ++endTurn_;
  endingInTurns_ = false;
  --UpdateNesting;
  Log::message(QStringLiteral("Library: EndUpdate(). count=<%1>").arg(UpdateNesting));
  if (UpdateNesting > 0) {
    Log::message(QStringLiteral("Library: Ignoring EndUpdate()"));
    return false;
  }
  UpdateNesting = 0;
  StopAndWaitForCoverThread();
  TBrowseTree& tree = Tree();
  tree.UpdateArtist.clear();
  tree.UpdateAlbum.clear();
  tree.UpdateTitle.clear();
  tree.UpdateCount = 0;
  Updating = false;
  ListChanged();
  Paint();
  return true;
}

void TQuivLibraryControl::openSelectedRow() {
  TBrowseTree& tree = Tree();
  // An emptied sub-library gives way to "All".
  if (tree.ShowAllWhenCurrentEmptied()) ListChanged();
  TLibrary* current = tree.GetCurrentLibrary();
  if (current && current->SelectedRow >= 0 && current->SelectedRow < current->Items.Count()) {
    FireSubItemSelected(current->Items.Objects(current->SelectedRow), 0);
  }
}

void TQuivLibraryControl::startCoverThread() {
  if (ShowCovers() && IsInitialized() && !ApplicationClosing && (coverThreadFactory_ || CoverHandler)) {
    // Events run while this update waited may have started a walker of their
    // own; it ends before the next one starts, so only one walks the library.
    while (coverThread_) StopAndWaitForCoverThread();
    Log::message(QStringLiteral("Creating cover thread"));
    coverThread_ = coverThreadFactory_ ? coverThreadFactory_->MakeCoverThread() : makeCoverThread();
    if (coverThread_) {
      // The browser repaints once when the covers are ready, on its paint timer
      // (a cover thread says so itself, whichever way its walk ends).
      if (!qobject_cast<TCoverThread*>(coverThread_.get())) {
        connect(coverThread_.get(), &QThread::finished, this, [this] { SetCoversLoaded(); });
      }
      coverThread_->start();
    }
  }
}

std::unique_ptr<QThread> TQuivLibraryControl::makeCoverThread() {
  CoverLoadWork work;
  work.songs = Tree().GetAllSongs();
  work.coverSize = GetCoverSize();
  work.covers = CoverHandler;
  work.playlistFill = libraryFill_;
  work.loaded = this;
  return std::make_unique<TCoverThread>(std::move(work));
}

void TQuivLibraryControl::StopAndWaitForCoverThread() {
  Log::message(QStringLiteral("Stopping cover thread"));
  StopRowCoverWalks();
  if (const std::shared_ptr<QThread> thread = coverThread_) {
    if (auto* cover = qobject_cast<TCoverThread*>(thread.get())) cover->RequestStop();
    thread->requestInterruption();
    // Waits until the thread has really ended; timers and painting go on
    // meanwhile, and may wait for it too or start the next one.
    while (!thread->wait(QDeadlineTimer(20))) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (coverThread_ == thread) coverThread_.reset();
  }
  Log::message(QStringLiteral("Cover thread stopped"));
}

void TQuivLibraryControl::CheckCategoryCovers(const TQuivListItem& row, const TQuivListSubItem* asked) {
  const TLibrary* library = Tree().GetCurrentLibrary();
  if (CoverHandler == nullptr || library == nullptr) return;
  RowCoverWalker::Walk walk;
  walk.kind = RowCoverWalker::Walk::Kind::kCategory;
  walk.covers = CoverHandler;
  walk.size = GetCoverSize();
  walk.listing = listing_;
  walk.category = row.Name;
  // Without sub-items a category has a row for each of its sub-categories
  // (an artist's albums), each named after the category.
  for (int r = 0; r < library->Items.Count(); ++r) {
    const TQuivListItem* other = library->Items.Objects(r);
    if (other == nullptr || other->Name != row.Name) continue;
    for (int i = 0; i < other->SubItems.Count(); ++i) {
      const TQuivListSubItem* sub = other->SubItems.Objects(i);
      // The painting has just asked every song of the row's own sub-item.
      if (sub == nullptr || sub == asked) continue;
      walk.songs.append(sub->Songs);
    }
  }
  if (!rowCovers_) makeRowCoverWalker();
  // A walker with no room leaves the category to be looked into at a later paint.
  if (!rowCovers_->Queue(std::move(walk))) coverlessChecked_.remove(row.Name);
}

bool TQuivLibraryControl::WalkRowCovers(const TQuivListSubItem& sub) {
  RowCoverWalker::Walk walk;
  walk.covers = CoverHandler;
  walk.size = GetCoverSize();
  walk.listing = listing_;
  walk.row = sub.Serial;
  walk.songs = sub.Songs;
  if (!rowCovers_) makeRowCoverWalker();
  if (!rowCovers_->Queue(std::move(walk))) return false;
  walkedRows_.insert(sub.Serial, false);
  return true;
}

void TQuivLibraryControl::makeRowCoverWalker() {
  rowCovers_ = std::make_unique<RowCoverWalker>();
  connect(rowCovers_.get(), &RowCoverWalker::Walked, this, &TQuivLibraryControl::RowCoversWalked,
          Qt::QueuedConnection);
}

void TQuivLibraryControl::RowCoversWalked(quint64 listing, quintptr row) {
  if (listing != listing_ || row == 0) return;
  const auto walked = walkedRows_.find(row);
  if (walked == walkedRows_.end()) return;
  *walked = true;
  queueWalkPaint();
}

void TQuivLibraryControl::queueWalkPaint() {
  // One frame for the answers that arrived together.
  if (walkPaintQueued_) return;
  walkPaintQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    walkPaintQueued_ = false;
    PaintUnlessUpdating();
  });
}

void TQuivLibraryControl::StopRowCoverWalks() {
  if (!rowCovers_) return;
  bool forgotten = false;
  for (const RowCoverWalker::Walk& left : rowCovers_->Stop()) {
    if (left.listing != listing_) continue;
    if (left.kind == RowCoverWalker::Walk::Kind::kCategory)
      coverlessChecked_.remove(left.category);
    else
      walkedRows_.remove(left.row);
    forgotten = true;
  }
  // The next frame asks again.
  if (forgotten) queueWalkPaint();
}

bool TQuivLibraryControl::IsCoverThreadRunning() const {
  if (!coverThread_) return false;
  if (const auto* cover = qobject_cast<const TCoverThread*>(coverThread_.get())) return cover->IsRunning();
  return coverThread_->isRunning();
}

// ---------------------------------------------------------------------------
// Sub-libraries

void TQuivLibraryControl::switchTo(int target) {
  TBrowseTree& tree = Tree();
  if (!tree.ChooseSubLibrary(target)) return;
  ListChanged();
  TLibrary* current = tree.GetCurrentLibrary();
  if (current->SelectedRow == -1 && current->Items.Count() > 0) {
    current->SelectedRow = 0;
    tree.Toggle(false, false);
    return;
  }
  if (current->SelectedRow >= 0 && current->SelectedRow < current->Items.Count()) {
    FireSubItemSelected(current->Items.Objects(current->SelectedRow), 0);
  }
  Paint();
}

void TQuivLibraryControl::NextSubLibrary(bool) {
  // The song list empties first, whether or not another sub-library follows.
  SubItemSelected(nullptr, 0, Grouped());
  const int target = Tree().GetNextVisibleLibrary();
  if (target < 0 || target == Tree().GetSelectedSubLibrary()) return;
  switchTo(target);
}

void TQuivLibraryControl::PrevSubLibrary(bool) {
  SubItemSelected(nullptr, 0, Grouped());
  const int target = Tree().GetPrevVisibleLibrary();
  if (target < 0 || target == Tree().GetSelectedSubLibrary()) return;
  switchTo(target);
}

// ---------------------------------------------------------------------------
// Search and random picks

const std::vector<const QList<TSongPtr>*>& TQuivLibraryControl::searchLists(bool allSongs) {
  TBrowseTree& tree = Tree();
  std::vector<const QList<TSongPtr>*>& lists = searchLists_;
  lists.clear();
  if (allSongs) {
    lists.push_back(&tree.GetAllSongs());
  } else {
    TLibrary* all = tree.GetLibrary(0);  // collapsed, so no sub row repeats a sub-item
    if (!all) return lists;
    size_t subs = 0;
    for (const auto& row : all->Items) subs += size_t(row.object->SubItems.Count());
    lists.reserve(subs);
    for (const auto& row : all->Items) {
      for (const auto& sub : row.object->SubItems) lists.push_back(&sub.object->Songs);
    }
  }
  return lists;
}

qsizetype TQuivLibraryControl::PrepareSearch(bool allSongs) {
  qsizetype songs = 0;
  for (const QList<TSongPtr>* list : searchLists(allSongs)) songs += list->size();
  searchRoom_.Prepare(songs);
  return songs;
}

void TQuivLibraryControl::FindSongsMatching(bool allSongs, const QString& text, QList<TSongPtr>& list) {
  if (text.isEmpty()) return;
  const std::vector<const QList<TSongPtr>*>& lists = searchLists(allSongs);
  if (lists.empty()) return;
  // The search threads only read the songs' lists; this thread waits for them.
  QList<TSongPtr> found = SongTextSearch::Find(lists, TagTextNeedle(text), 0, &searchRoom_);
  if (list.isEmpty())
    list = std::move(found);
  else
    list.append(found);
}

int TQuivLibraryControl::random(int bound) const {
  if (bound <= 0) return 0;
  return random_->Bounded(bound);
}

TLibrary* TQuivLibraryControl::randomSource(bool fromCurrent) {
  TBrowseTree& tree = Tree();
  TLibrary* current = tree.GetCurrentLibrary();
  if (!current || current->Items.Count() == 0) return nullptr;
  TLibrary* source = fromCurrent ? current : tree.GetLibrary(0);
  if (!source || source->Items.Count() == 0) return nullptr;
  tree.CollapseAll(source);
  Paint();
  return source;
}

TQuivListSubItem* TQuivLibraryControl::RandomSelectSubCategory(bool fromCurrent) {
  TLibrary* source = randomSource(fromCurrent);
  if (!source) return nullptr;
  TQuivListItem* row = source->Items.Objects(random(source->Items.Count()));
  if (row->SubItems.Count() == 0) return nullptr;
  if (!ShowSubItems()) return row->SubItems.Objects(0);
  return row->SubItems.Objects(random(row->SubItems.Count()));
}

TSongPtr TQuivLibraryControl::RandomSelectSong(bool fromCurrent) {
  TQuivListSubItem* sub = RandomSelectSubCategory(fromCurrent);
  if (!sub || sub->Songs.isEmpty()) return nullptr;
  return sub->Songs.at(random(sub->Songs.size()));
}

TSongPtr TQuivLibraryControl::RandomSelectMovie(bool fromCurrent) {
  TLibrary* source = randomSource(fromCurrent);
  if (!source) return nullptr;
  for (int tries = source->SongCount; tries > 0; --tries) {
    const TSongPtr song = RandomSelectSong(fromCurrent);
    if (!song) return nullptr;
    if (song->IsVideo()) return song;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Input

bool TQuivLibraryControl::IsIdle() const { return IsInitialized() && !Updating && LibraryScanMode == 0; }

bool TQuivLibraryControl::SubLibraryStripTap(int x, int y) {
  if (y <= height() - GetBottomItemHeight()) return false;
  const int third = (width() - 10) / 3;
  if (x > GetBottomItemLeftWidth() && x < third + 5) {
    PrevSubLibrary(false);
  } else if (x > width() - third - 5 && x < width() - GetBottomItemRightWidth()) {
    NextSubLibrary(false);
  }
  return true;
}

bool TQuivLibraryControl::SubLibraryKey(const QString& shortcutText) {
  if (!Tree().GetCurrentLibrary() || Updating) return false;
  if (shortcutText == ShortCutPrevLibrary) {
    PrevSubLibrary(true);
    return true;
  }
  if (shortcutText == ShortCutNextLibrary) {
    NextSubLibrary(true);
    return true;
  }
  return false;
}

void TQuivLibraryControl::mousePressEvent(QMouseEvent* event) {
  if (!IsIdle()) return;
  TQuivListControl::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  if (SubLibraryStripTap(at.x(), at.y())) return;
  if (at.y() < GetTopItemHeight() && at.x() > width() - GetTopItemRightWidth()) return;
  // A touch comes down without a hover before it: the press itself points.
  AZBarHover(at.x(), at.y());
  AZBarTap();
}

void TQuivLibraryControl::mouseMoveEvent(QMouseEvent* event) {
  if (!IsIdle()) return;
  TQuivListControl::mouseMoveEvent(event);
  if (event->buttons() != Qt::NoButton) {
    Paint();
    return;
  }
  const QPoint at = event->position().toPoint();
  AZBarHover(at.x(), at.y());
}

void TQuivLibraryControl::mouseReleaseEvent(QMouseEvent* event) {
  if (!IsIdle()) return;
  Log::message(QStringLiteral("TQuivLibraryControl: MouseUp"));
  // A touch reaches the widget as a mouse event from the touch screen.
  const bool touch = event->pointingDevice() != nullptr &&
                     event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
  Log::message(touch ? QStringLiteral("TQuivLibraryControl: Touch")
                     : QStringLiteral("TQuivLibraryControl: Mouse"));
  AZBarRelease(touch);
  TQuivListControl::mouseReleaseEvent(event);
  Log::message(QStringLiteral("TQuivLibraryControl: MouseUp ended"));
}

void TQuivLibraryControl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == 0) return;
  const QString text = KeyText::ShortCutText(event->key(), event->modifiers());
  // A key that switched sub-libraries reaches the base as no key.
  if (SubLibraryKey(text)) return;
  TQuivListControl::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Skin

void TQuivLibraryControl::SetPictureSearch(const QImage& picture) {
  pictureSearch_ = picture;
  PaintUnlessUpdating();
}

void TQuivLibraryControl::SetPictureSearchOver(const QImage& picture) {
  pictureSearchOver_ = picture;
  PaintUnlessUpdating();
}

// ---------------------------------------------------------------------------
// List control

void TQuivLibraryControl::ListChanged() {
  RefreshAZBarVisibles();
  coverlessChecked_.clear();
  ++listing_;
  walkedRows_.clear();
  if (rowCovers_) rowCovers_->DropBefore(listing_);
}

int TQuivLibraryControl::CalculateItemHeight() {
  return ShowCovers() ? GetItemCoverHeight() : GetItemNoCoverHeight();
}

void TQuivLibraryControl::SetCoversLoaded() {
  repaintRequested_ = true;
  WakePaintTimer();
}

bool TQuivLibraryControl::TickHasWork() {
  return TQuivListControl::TickHasWork() || repaintRequested_.load() || (Updating && LibraryScanMode != 0) ||
         azBar_.HoverLetter >= 0 || azBar_.OpenFirst >= 0;
}

void TQuivLibraryControl::PaintTimerFired() {
  if (inPaintTimer_) return;
  inPaintTimer_ = true;
  const bool scanning = LibraryScanMode != 0;
  if (!Animate() || (Updating && !scanning)) {
    inPaintTimer_ = false;
    return;
  }
  Log::detail(QStringLiteral("TQuivLibraryControl::PaintTimerFired(%1): Started").arg(Tag()));
  TQuivListControl::PaintTimerFired();
  if (repaintRequested_.exchange(false)) {
    Paint();
  } else if (Updating && scanning && IsInitialized()) {
    // During a scan the update screen shows the song filed last, a few times a second.
    Paint();
    Log::detail(QStringLiteral("TQuivLibraryControl::PaintTimerFired(%1): Ended").arg(Tag()));
    inPaintTimer_ = false;
    return;
  }
  AZBarTick();
  Log::detail(QStringLiteral("TQuivLibraryControl::PaintTimerFired(%1): Ended").arg(Tag()));
  inPaintTimer_ = false;
}
