/*
 * Lists the songs of one browse-tree row and turns presses, clicks and keys into the choice of a
 * song. A new list comes in through SetSongs or SetSongsPaintingNextTurn; listSongs gathers, sorts
 * and files the songs in the tree, and the paint and OnItemChanged follow. The selected row of the
 * current library decides which song is chosen: GetSelectedSong reads it anew and selectedSong_
 * holds the last answer. A press moves that row before the click that follows chooses its song.
 * While Updating is set, ticks and mouse input are turned away.
 */
#include "controls/TQuivSongControl.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QTimer>
#include <QMouseEvent>
#include <algorithm>
#include <exception>
#include <vector>

#include "controls/SongPreview.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "platform/keys/KeyText.h"
#include "platform/log/Log.h"

namespace {

// About a frame at 60 Hz.
constexpr int kPaintStepGapMs = 16;

// Builds a new collator on each call: sortSongs makes one for a whole list, while TitleCompare and
// TrackCompare make one per comparison and so cost too much for sorting long lists.
QCollator userCollator() {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  return collator;
}

}  // namespace

TQuivSongControl::TQuivSongControl(QWidget* parent) : TQuivListControl(parent) {
  SetShowCovers(false);
  SetShowSubItems(false);
  SetFreeSongsOnExit(false);  // the library browser owns the songs
  SetTransparent(true);
  setFocusPolicy(Qt::ClickFocus);  // no tab stop while nothing is listed
  setMouseTracking(true);          // the buttons light up under a resting pointer
  // Single shot, because armClock works out the wait to the next full second anew after each tick;
  // a fixed interval would drift away from it.
  clockTimer_.setSingleShot(true);
  connect(&clockTimer_, &QTimer::timeout, this, [this] {
    PaintTimerFired();
    armClock();
  });
  armClock();
}

void TQuivSongControl::armClock() {
  if (!showClock_ || TicksByHand() || !isVisible()) return;
  // Aims one millisecond past the next full second, so that the tick finds the new second: at 250
  // ms into a second it waits 751 ms. Starting a timer that already runs just replaces its wait.
  clockTimer_.start(1001 - QTime::currentTime().msec());
}

void TQuivSongControl::showEvent(QShowEvent* event) {
  TQuivListControl::showEvent(event);
  // The band still shows the time of the hide: the first tick comes at once.
  if (showClock_ && !TicksByHand()) clockTimer_.start(0);
}

void TQuivSongControl::hideEvent(QHideEvent* event) {
  TQuivListControl::hideEvent(event);
  clockTimer_.stop();  // a clock nobody sees rests until the list shows again
}

void TQuivSongControl::TickByHand() {
  TQuivListControl::TickByHand();
  // Stops a tick that is already pending; armClock starts no other while TicksByHand() holds.
  clockTimer_.stop();
}

TQuivSongControl::~TQuivSongControl() = default;

// ---------------------------------------------------------------------------
// Listed songs

int TQuivSongControl::TitleCompare(const TSong& a, const TSong& b) {
  return CompareLocaleStr(userCollator(), a.GetTitle(), b.GetTitle());
}

int TQuivSongControl::TrackCompare(const TSong& a, const TSong& b) {
  return CompareLocaleStr(userCollator(), a.GetTrack(), b.GetTrack());
}

namespace {

// One song with the collation key of its sort text: a list of 100,000 songs
// is sorted by comparing keys, which order exactly as the collator compares.
struct SortEntry {
  QCollatorSortKey key;
  // Kept beside the key because the sort places empty texts itself, without asking the keys.
  bool empty;
  TSongPtr song;
};

// Whether songs are in the sort's order already, as a folder filed by title or
// an album by track mostly are: neighbours compared as they come take no
// memory, where a key for each song of a long list keeps the window's thread
// many milliseconds. Stops at the first pair out of order.
bool inSortOrder(const QList<TSongPtr>& songs, bool byTrack, const QCollator& collator) {
  QString previous;
  for (qsizetype i = 0; i < songs.size(); ++i) {
    QString text = byTrack ? songs[i]->GetTrack() : songs[i]->GetTitle();
    // Equal neighbours count as in order, so songs that share a title do not force a sort.
    if (i > 0 && CompareLocaleStr(collator, previous, text) > 0) return false;
    previous = std::move(text);
  }
  return true;
}

void sortSongs(QList<TSongPtr>& songs, bool byTrack) {
  const QCollator collator = userCollator();
  if (inSortOrder(songs, byTrack, collator)) return;
  std::vector<SortEntry> entries;
  entries.reserve(songs.size());
  // Walking the list by non-const reference detaches it first. When it still shares its data with
  // a sub-item's Songs, the moves below therefore empty only this copy and not the sub-item's
  // list.
  for (TSongPtr& song : songs) {
    const QString text = byTrack ? song->GetTrack() : song->GetTitle();
    entries.push_back(SortEntry{collator.sortKey(text), text.isEmpty(), std::move(song)});
  }
  // The sort is not stable: songs with equal texts may come out in any order among themselves.
  std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
    // Empty texts go first. Two empty ones count as equal, which keeps the strict ordering
    // std::sort requires.
    if (a.empty || b.empty) return a.empty && !b.empty;
    return a.key.compare(b.key) < 0;
  });
  for (qsizetype i = 0; i < songs.size(); ++i) songs[i] = std::move(entries[size_t(i)].song);
}

}  // namespace

void TQuivSongControl::SetSongs(TQuivListItem* row, int subIndex, bool grouped) {
  // False means there was no row: listSongs has then painted the empty list itself, and
  // OnItemChanged is not sent.
  if (!listSongs(row, subIndex, grouped)) return;
  Paint();
  emit OnItemChanged(this);
}

void TQuivSongControl::SetSongsPaintingNextTurn(TQuivListItem* row, int subIndex, bool grouped) {
  if (!listSongs(row, subIndex, grouped)) return;
  // The number tells the delayed paint whether its list is still the current one. If listing 7 is
  // followed by listing 8 within the gap, the first timer finds 8 and does nothing, and only the
  // second paints.
  const quint64 listing = listing_;
  // Set after listSongs, which clears it.
  paintNextTurn_ = true;
  // A frame later: the window paints and answers input in between.
  QTimer::singleShot(kPaintStepGapMs, this, [this, listing] {
    if (listing != listing_) return;
    paintNextTurn_ = false;
    Paint();
    emit OnItemChanged(this);
  });
}

bool TQuivSongControl::listSongs(TQuivListItem* row, int subIndex, bool grouped) {
  // Counted up for a null row as well, so that a delayed paint still waiting for the earlier list
  // lapses.
  ++listing_;
  paintNextTurn_ = false;
  TBrowseTree& tree = Tree();
  SpeedY = 0;
  tree.Grouped = grouped;

  // The old list goes before anything else, so the early return for a null row already paints an
  // empty one.
  tree.ListSongs({}, FreeSongsOnExit());
  selectedSong_.reset();
  setFocusPolicy(row != nullptr ? Qt::StrongFocus : Qt::ClickFocus);

  if (row == nullptr) {
    count_ = 0;
    Paint();
    return false;
  }

  // Holds off ticks and mouse input until the new list is filed; it must be cleared again before
  // the callers paint, or they would show the update screen instead of the songs.
  Updating = true;
  QList<TSongPtr> songs;
  // An index of -1 takes the songs of all the row's sub-items together, in the order of the
  // sub-items until the sort below.
  if (subIndex == -1) {
    for (const auto& entry : row->SubItems) {
      songs.append(entry.object->Songs);
      SourceVarious = entry.object->Various;
    }
  } else if (subIndex >= 0 && subIndex < row->SubItems.Count()) {
    const TQuivListSubItem* sub = row->SubItems.Objects(subIndex);
    songs = sub->Songs;
    SourceVarious = sub->Various;
  } else {
    // A wrong index is logged and treated as an empty list: the function still returns true, so
    // the callers paint and report the change.
    Log::error(QStringLiteral("SetSongs: no sub-item %1 in row <%2>").arg(subIndex).arg(row->Name));
  }
  sortSongs(songs, showTrackNumbers_);

  // Every song gets a row of its own, also in a grouped list.
  tree.ListSongs(songs, FreeSongsOnExit());

  Updating = false;
  const TLibrary* library = tree.GetCurrentLibrary();
  count_ = library != nullptr ? library->SongCount : 0;
  // The tree has been filled anew, so the song is looked up again at the next GetSelectedSong.
  selectedSong_.reset();
  return true;
}

std::unique_ptr<QList<TSongPtr>> TQuivSongControl::GetSongsAsList() {
  try {
    const TBrowseTree& tree = Tree();
    // Null stands for "no songs" in each case, whether there is no library, the first one is empty
    // or reading it threw; a returned list has at least one song.
    if (tree.GetLibraries().IsEmpty()) return nullptr;
    auto list = std::make_unique<QList<TSongPtr>>();
    for (const auto& rowEntry : tree.GetLibraries().Objects(0)->Items) {
      for (const auto& subEntry : rowEntry.object->SubItems) list->append(subEntry.object->Songs);
    }
    if (list->isEmpty()) return nullptr;
    return list;
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("GetSongsAsList() Exception caught: ") + QString::fromUtf8(error.what()));
    return nullptr;
  }
}

// Takes the first song of the first sub-item, which is enough here because each listed song has
// its own row. A null row, a row without sub-items or an empty sub-item gives null.
TSongPtr TQuivSongControl::SongOfRow(const TQuivListItem* row) {
  if (row == nullptr || row->SubItems.IsEmpty()) return nullptr;
  const TQuivListSubItem* sub = row->SubItems.Objects(0);
  return sub->Songs.isEmpty() ? nullptr : sub->Songs.first();
}

TSongPtr TQuivSongControl::GetSelectedSong() {
  // Read from the selected row itself: a list that is hidden or has not
  // painted since the selection moved still answers its own row.
  const TLibrary* library = Tree().GetCurrentLibrary();
  if (library == nullptr || library->SelectedRow < 0 || library->SelectedRow >= library->Items.Count()) {
    // With no valid selection the last answer is dropped, so that a song no longer selected cannot
    // be chosen.
    selectedSong_.reset();
  } else {
    selectedSong_ = SongOfRow(library->Items.Objects(library->SelectedRow));
  }
  return selectedSong_;
}

void TQuivSongControl::MarkSong(const TSongPtr& song) {
  const TLibrary* library = Tree().GetCurrentLibrary();
  if (!song || library == nullptr) return;
  for (int r = 0; r < library->Items.Count(); ++r) {
    // Compares the pointers, not titles or file names; the first match wins, and without one the
    // selection stays as it was.
    if (SongOfRow(library->Items.Objects(r)) == song) {
      Tree().SetSelection(r, 0);
      return;
    }
  }
}

void TQuivSongControl::ChooseSelected() {
  const TSongPtr song = GetSelectedSong();
  // With nothing connected to OnItemSelected the song is left untouched, its random flag included.
  if (!song || !isSignalConnected(QMetaMethod::fromSignal(&TQuivSongControl::OnItemSelected))) return;
  // Cleared before the signal, so its receivers already see the song without the flag.
  song->SetRandomSong(false);
  emit OnItemSelected(this, song, true);
}

void TQuivSongControl::SelectSong() {
  if (!GetSelectedSong()) return;
  // Sends the same signals in the same order as a double click on a row: OnItemSelected, then
  // OnDblClick.
  ChooseSelected();
  emit OnDblClick(this);
}

// ---------------------------------------------------------------------------
// Properties

void TQuivSongControl::DropRowBitmaps() {
  // These layers are dropped when the row height may change; the background and the overlay are
  // kept.
  for (TCachedBitmap which : {TCachedBitmap::NormalRow, TCachedBitmap::Frame, TCachedBitmap::SelectedRow,
                              TCachedBitmap::InactiveRow, TCachedBitmap::SubRow, TCachedBitmap::SubRowLast}) {
    DropCachedBitmap(which);
  }
}

void TQuivSongControl::SetShowPlayCount(bool on) {
  showPlayCount_ = on;
  DropRowBitmaps();  // the row height follows
  PaintUnlessUpdating();
}

void TQuivSongControl::SetRatings(bool on) {
  showRatings_ = on;
  // Ratings raise the row height just as play counts do, see CalculateItemHeight.
  DropRowBitmaps();
  PaintUnlessUpdating();
}

void TQuivSongControl::SetShowTrackNumbers(bool on) {
  showTrackNumbers_ = on;  // the order follows at the next SetSongs
  PaintUnlessUpdating();
}

void TQuivSongControl::SetShowClock(bool on) {
  showClock_ = on;
  if (on) {
    // Does nothing while the list is hidden; showEvent then starts the clock.
    armClock();
  } else {
    clockTimer_.stop();
  }
  PaintUnlessUpdating();
}

void TQuivSongControl::SetShowPreview(bool on) {
  showPreview_ = on;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetShow24HourClock(bool on) {
  show24HourClock_ = on;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetUsageList(const PlayCountIndex::List* list) {
  playCounts_.SetList(list);
  PaintUnlessUpdating();
}

void TQuivSongControl::SetPictureVideo(const QImage& p) {
  video_ = p;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetPictureKaraoke(const QImage& p) {
  karaoke_ = p;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetPictureFavorite(const QImage& p) {
  favorite_ = p;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetPicturePreview(const QImage& p) {
  previewPicture_ = p;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetPictureStop(const QImage& p) {
  stop_ = p;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetPicturePreviewOver(const QImage& p) {
  previewOver_ = p;
  PaintUnlessUpdating();
}

void TQuivSongControl::SetPictureStopOver(const QImage& p) {
  stopOver_ = p;
  PaintUnlessUpdating();
}

// ---------------------------------------------------------------------------
// List control

void TQuivSongControl::ListChanged() {}

int TQuivSongControl::CalculateItemHeight() {
  // Either extra makes the row 65 units high before scaling, and both together need no more;
  // without them it is 50.
  return (showPlayCount_ || showRatings_) ? ScaleY(65) : ScaleY(50);
}

void TQuivSongControl::PaintTimerFired() {
  // A tick that arrives while another is still at work is dropped. Every way out below must clear
  // the flag again, or the list would never tick any more.
  if (InPaintTick) return;
  InPaintTick = true;
  if (!Animate() || ApplicationClosing || Updating) {
    InPaintTick = false;
    return;
  }
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("TQuivSongControl::PaintTimerFired(%1): Started").arg(Tag()));
  TQuivListControl::PaintTimerFired();
  // PaintClock comes first, and the whole list is painted only when it returns false.
  if (showClock_ && !PaintClock()) Paint();
  InPaintTick = false;
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("TQuivSongControl::PaintTimerFired(%1): Ended").arg(Tag()));
}

void TQuivSongControl::BeginUpdate() {
  // Brackets may nest: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and
  // the update screen up, and the second one brings the list back.
  ++UpdateNesting;
  Log::message(QStringLiteral("Song: BeginUpdate(). count=<%1>").arg(UpdateNesting));
  Updating = true;
  // Painted with Updating already set, so this frame shows the update screen in place of the rows.
  Paint();
}

void TQuivSongControl::EndUpdate() {
  --UpdateNesting;
  Log::message(QStringLiteral("Song: EndUpdate(). count=<%1>").arg(UpdateNesting));
  if (UpdateNesting <= 0) {
    // Cleared before the paint, which would otherwise leave out the rows.
    Updating = false;
    ListChanged();
    Paint();
  } else {
    Log::message(QStringLiteral("Song: Ignoring EndUpdate()"));
  }
}

// ---------------------------------------------------------------------------
// Input

bool TQuivSongControl::AcceptsInput() const { return IsInitialized() && !Updating && LibraryScanMode == 0; }

// The edges at the left and the top do not count: a rectangle from x 100 with a width of 10 takes
// 101 to 109. An empty one, as StopRect and PreviewRect return without their pictures, is never
// hit.
bool TQuivSongControl::IsRectInside(const QRect& rect, int x, int y) const {
  return !rect.isEmpty() && x > rect.left() && x < rect.left() + rect.width() && y > rect.top() &&
         y < rect.top() + rect.height();
}

QRect TQuivSongControl::StopRect() const {
  if (stop_.isNull()) return {};
  const int b = GetBottomItemHeight();
  // Centred in the bottom band: with a height of 600, a band of 60 and a picture of 40, the top
  // lies at 600 - 60 + 10 = 550.
  return QRect(GetBottomItemLeftWidth() + 10, height() - b + (b - stop_.height()) / 2, stop_.width(),
               stop_.height());
}

QRect TQuivSongControl::PreviewRect() const {
  // The stop picture is needed too, since its width places this one.
  if (stop_.isNull() || previewPicture_.isNull()) return {};
  const int b = GetBottomItemHeight();
  // The 15 is the stop button's margin of 10 and a gap of 5: a stop picture 40 wide ends at 50,
  // and this one starts at 55.
  return QRect(GetBottomItemLeftWidth() + stop_.width() + 15,
               height() - b + (b - previewPicture_.height()) / 2, previewPicture_.width(),
               previewPicture_.height());
}

void TQuivSongControl::SetPaintTimerToPaintInterval(const char* where) {
  PaintTimer().setInterval(PaintInterval());
  // The text says 50 whatever the interval is: log readers search for it.
  Log::message(QStringLiteral("SongControl::%1: Setting paint timer to 50").arg(QLatin1StringView(where)));
}

void TQuivSongControl::PressRow(int y) {
  // Moves the selection to the touched row, so a click or a double click
  // chooses the song under the finger.
  TLibrary* library = Tree().GetCurrentLibrary();
  if (library == nullptr) return;
  const int t = GetTopItemHeight();
  if (y < t || y > height() - GetBottomItemHeight()) return;
  const int h = RowHeight();
  // Adds the scrolled distance to the distance from the top band: with a band of 40, rows of 50
  // and a scroll position of 120, a press at y 100 gives (60 + 120) / 50, row 3.
  const int r = (y - t + library->ScrollPosition) / h;
  // A press below the last row or on the row already selected changes nothing and needs no paint.
  if (r < 0 || r >= library->Items.Count() || r == library->SelectedRow) return;
  library->SelectedRow = r;
  // Called for its effect: it brings selectedSong_ up to date before the paint.
  GetSelectedSong();
  Paint();
  RestartToggleTimer();
}

void TQuivSongControl::MouseDown(Qt::MouseButton, int x, int y) {
  if (!AcceptsInput()) return;
  // Comes before GetSelectedSong below, so that the song is the one just pressed. A press in the
  // bottom band, where the buttons are, leaves the selection alone, and the preview plays the song
  // selected before.
  PressRow(y);
  SetPaintTimerToPaintInterval("MouseDown");
  const TSongPtr song = GetSelectedSong();
  if (!song || !showPreview_ || previewPicture_.isNull() || stop_.isNull()) return;
  if (IsRectInside(PreviewRect(), x, y)) {
    if (song->IsAudio() && preview_ != nullptr) preview_->StartSongPreview(song);
    // Leaves also when the song is no audio or there is no player: the press was meant for this
    // button.
    return;
  }
  if (IsRectInside(StopRect(), x, y) && preview_ != nullptr) preview_->StopSongPreview();
}

void TQuivSongControl::MouseMove(int x, int y) {
  if (!AcceptsInput()) return;
  // During a drag each move paints, and the buttons are not looked at.
  if (DragBaseY != -1) {
    Paint();
    return;
  }
  if (previewPicture_.isNull() || stop_.isNull()) return;
  const bool overPreview = IsRectInside(PreviewRect(), x, y);
  // Paints only when the pointer enters or leaves the button, not on every move across it.
  if (overPreview != PreviewHover) {
    PreviewHover = overPreview;
    Paint();
    return;
  }
  const bool overStop = IsRectInside(StopRect(), x, y);
  if (overStop != StopHover) {
    StopHover = overStop;
    Paint();
  }
}

void TQuivSongControl::MouseUp(Qt::MouseButton, int, int) {
  if (!AcceptsInput()) return;
  SetPaintTimerToPaintInterval("MouseUp");
}

// Uses the point only to tell whether a row lies there; the song chosen is the selected one, which
// the press has already moved to that row. True means that a row was hit, even if ChooseSelected
// had nothing to send.
bool TQuivSongControl::HandleItemSelected(const QPoint& at) {
  const TLibrary* library = Tree().GetCurrentLibrary();
  if (library == nullptr) return false;
  const int x = at.x();
  const int y = at.y();
  const int t = GetTopItemHeight();
  if (x < GetNormalItemLeftWidth() || x > width() - GetNormalItemRightWidth() || y < t ||
      y > height() - GetBottomItemHeight()) {
    return false;
  }
  const int h = RowHeight();
  const int s = std::max(0, library->ScrollPosition);
  const int f = s / h;
  // Zero or negative: how far the first visible row sticks out above the list area.
  const int o = f * h - s;
  // Refuses the empty space below the last row. With 5 rows of 50 scrolled by 120, f is 2 and o is
  // -20, so the rows end 3 * 50 - 20 = 130 below the top band.
  if ((library->Items.Count() - f) * h + o < y - t) return false;
  ChooseSelected();
  return true;
}

void TQuivSongControl::Click(const QPoint& at) {
  if (count_ != 0 && SingleClickSelect && HandleItemSelected(at)) emit OnClick(this);
}

void TQuivSongControl::DblClick(const QPoint& at) {
  if (GetSelectedSong() && HandleItemSelected(at)) emit OnDblClick(this);
}

bool TQuivSongControl::KeyDown(const QString& shortcutText) {
  if (shortcutText != ShortCutSelect) return false;
  ChooseSelected();
  // True keeps the key from going on to the window, even when no song was selected.
  return true;
}

void TQuivSongControl::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  pressAt_ = at;
  MouseDown(event->button(), at.x(), at.y());
}

void TQuivSongControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  MouseMove(at.x(), at.y());
}

void TQuivSongControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  MouseUp(event->button(), at.x(), at.y());
  // The window opens its right-click menu on it.
  emit OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
  // A click is a press and a release on the control; the release that ends a
  // double click is none.
  const bool clicked = pressAt_.x() >= 0 && rect().contains(at);
  // Forgotten on every release, so that each press makes one click at most.
  pressAt_ = QPoint(-1, -1);
  if (clicked && event->button() == Qt::LeftButton) Click(at);
}

void TQuivSongControl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Qt sends another release after the double click; without a stored press it does not count as a
  // click.
  pressAt_ = QPoint(-1, -1);
  // Qt sends this event in place of the second press, so the row and the buttons have to be
  // handled here as well.
  MouseDown(event->button(), at.x(), at.y());
  if (event->button() == Qt::LeftButton) DblClick(at);
}

void TQuivSongControl::keyPressEvent(QKeyEvent* event) {
  // The settings' own key texts: keypad Enter is Enter like Return.
  const QString text = KeyText::ShortCutText(
      event->key(), event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  if (Tree().GetCurrentLibrary() != nullptr && !Updating && KeyDown(text)) return;
  // An empty or updating list still hands its keys on to the window.
  TQuivListControl::keyPressEvent(event);
}
