/*
 * Holds the state behind a list drawn by hand: skin pictures, fonts, texts, flags, timers and the
 * browse tree it shows. Setters store a value, drop the composed bitmaps that depend on it where
 * there are any, and call PaintUnlessUpdating; Paint composes a frame into one picture, and
 * paintEvent merely copies that picture to the widget. The first paint event with a parent makes
 * the fonts and brushes before it composes. The paint timer stops itself once TickHasWork finds
 * nothing to do, so whatever starts new motion has to call WakePaintTimer. Repaint,
 * RestartToggleTimer and WakePaintTimer move over to the control's thread when called from another
 * one.
 */
#include "controls/TQuivListControl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <cmath>

#include "core/DrawingHelpers.h"
#include "platform/log/Log.h"

namespace {

// A marker more than a delay: setting it as the toggle or key interval stops that timer.
// SetPaintInterval gives it no special meaning.
constexpr int kStopInterval = 10000;

QImage blankPiece(int width, int height) {
  QImage blank(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be filled before anything is drawn from it.
  blank.fill(Qt::transparent);
  return blank;
}

// Windows' 16 pt at 96 dots per inch: 21 pixels high; 8 pt: 11 pixels.
constexpr int kSixteenPoint = -21;
constexpr int kEightPoint = -11;

// Colours carry red in the lowest byte, the way BrushOf reads them, so 0x0000FF00 is green. The
// fonts not named here, the shadows among them, start out black.
TFontSpec initialFont(TListFont which) {
  const QString tahoma = QStringLiteral("Tahoma");
  switch (which) {
    case TListFont::Font:
    case TListFont::SubFont:
      return {tahoma, kSixteenPoint, fsItalic, 0x00FFFFFF};
    case TListFont::CategoryFont:
    case TListFont::ExpandedFont:
      return {tahoma, kSixteenPoint, fsItalic, 0x0000FF00};
    case TListFont::CountFont:
      return {tahoma, kEightPoint, fsBold, 0x00FFFFFF};
    default:
      return {tahoma, kSixteenPoint, fsItalic, 0x00000000};
  }
}

QFont arialFont(int pixels) {
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  // Qt refuses a pixel size of 0, which a very small scale factor could produce.
  font.setPixelSize(std::max(1, pixels));
  return font;
}

}  // namespace

TQuivListControl::TQuivListControl(QWidget* parent) : QWidget(parent), ownTree_(this) {
  for (int i = 0; i < kListFontCount; ++i) fonts_[i] = initialFont(TListFont(i));
  setFocusPolicy(Qt::StrongFocus);  // TabStop
  paintTimer_.setInterval(paintInterval_);
  toggleTimer_.setInterval(interval_);
  keyTimer_.setInterval(keyInterval_);
  connect(&paintTimer_, &QTimer::timeout, this, [this] {
    PaintTimerFired();
    // Asked after the tick's own work, which may have finished the last motion or started another.
    if (!TickHasWork()) paintTimer_.stop();
  });
  connect(&toggleTimer_, &QTimer::timeout, this, [this] { ToggleTimerFired(); });
  connect(&keyTimer_, &QTimer::timeout, this, [this] { KeyTimerFired(); });
  paintTimer_.start();
  InitInput();
  // Hidden until the owner gives it its background.
  setVisible(false);
}

TQuivListControl::~TQuivListControl() {
  paintTimer_.stop();
  toggleTimer_.stop();
  keyTimer_.stop();
  // The subclass is gone already: the tree must not call back into it.
  tree_->SetView(nullptr);
  // A given tree is its owner's to empty, and the list's own one then was
  // never filled.
  if (!givenTree_) ownTree_.Clear(ownTree_.FreeSongsOnExit);
}

void TQuivListControl::SetTree(TBrowseTree* tree) {
  // A null tree means going back to the list's own one. A tree given before is detached from this
  // view, while the own tree keeps it.
  TBrowseTree* shown = tree != nullptr ? tree : &ownTree_;
  if (shown == tree_) return;
  if (tree_ != &ownTree_) tree_->SetView(nullptr);
  tree_ = shown;
  tree_->SetView(this);
  // Stays true once any tree was given, even after a return to the own one; the destructor then
  // leaves the own tree alone.
  givenTree_ = givenTree_ || tree != nullptr;
}

void TQuivListControl::ToggleTimerFired() {
  // Makes the timer fire once per start: without this the row would toggle again after every
  // interval.
  toggleTimer_.stop();
  TLibrary* library = tree_->GetCurrentLibrary();
  if (library == nullptr) return;
  // At least 1, as it divides the scroll position below.
  const int height = std::max(1, CalculateItemHeight());
  const int count = library->Items.Count();
  const int top = library->ScrollPosition / height;
  const int selected = library->SelectedRow;
  if (top < 0 || top >= count || selected < 0 || selected >= count) return;
  const TQuivListItem* row = library->Items.Objects(selected);
  if (row == nullptr) return;
  // With sub-items shown, a plain row ends here. Only a sub row goes on, or the open row when a
  // click on the header is to give all its songs. Without sub-items every row goes on.
  if (tree_->ShowSubItems && !row->IsSubRow &&
      !(tree_->ShowAllSongsOnHeaderClick && selected == library->ExpandedRow)) {
    return;
  }
  tree_->Toggle(true, true);
}

void TQuivListControl::Paint() { PaintFrame(nullptr); }

void TQuivListControl::PaintUnlessUpdating() {
  // A skin load sets dozens of values inside one update bracket: composing a
  // frame for each would cost more than the load itself.
  if (!Updating) Paint();
}

// ---------------------------------------------------------------------------
// Skin

void TQuivListControl::SetPicture(TSkinPiece piece, const QImage& picture) {
  QImage stored = picture;
  // These few pieces get a transparent picture of a usual size when the skin has none, so the list
  // still has measures to work with. The others are stored as null, and readers such as
  // LetterBarLayout test for that.
  if (stored.isNull()) {
    switch (piece) {
      case TSkinPiece::Normal:
        stored = blankPiece(600, 100);
        break;
      case TSkinPiece::BottomLeft:
      case TSkinPiece::BottomRight:
        stored = blankPiece(40, 40);
        break;
      case TSkinPiece::BottomCenter:
        stored = blankPiece(600, 40);
        break;
      default:
        break;
    }
  }
  pieces_[int(piece)] = stored;
  // Drops the bitmaps composed from the changed piece so that they are made anew. The normal row's
  // pieces affect the frame as well. A new piece that goes into a composed bitmap needs its case
  // here, or the old picture stays on screen.
  switch (piece) {
    case TSkinPiece::Normal:
    case TSkinPiece::NormalLeft:
    case TSkinPiece::NormalRight:
      DropCachedBitmaps({TCachedBitmap::NormalRow, TCachedBitmap::Frame});
      break;
    case TSkinPiece::Select:
    case TSkinPiece::SelectLeft:
    case TSkinPiece::SelectRight:
      DropCachedBitmaps({TCachedBitmap::SelectedRow});
      break;
    case TSkinPiece::InActive:
    case TSkinPiece::InActiveLeft:
    case TSkinPiece::InActiveRight:
      DropCachedBitmaps({TCachedBitmap::InactiveRow});
      break;
    case TSkinPiece::Header:
      DropCachedBitmaps({TCachedBitmap::Header});
      break;
    case TSkinPiece::TopCategoryLeft:
    case TSkinPiece::TopCategoryCenter:
    case TSkinPiece::TopCategoryRight:
    case TSkinPiece::BottomLeft:
    case TSkinPiece::BottomCenter:
    case TSkinPiece::BottomRight:
      DropCachedBitmaps({TCachedBitmap::Frame});
      break;
    case TSkinPiece::Overlay:
      DropCachedBitmaps({TCachedBitmap::Overlay});
      break;
    case TSkinPiece::SubSelect:
      DropCachedBitmaps({TCachedBitmap::SubRow});
      break;
    default:
      break;
  }
  PaintUnlessUpdating();
}

void TQuivListControl::SetBackgroundColor(int alpha, int red, int green, int blue) {
  // Only the low byte of each part counts, which keeps QColor in range: 300 becomes 44.
  backgroundColor_ = QColor(red & 0xFF, green & 0xFF, blue & 0xFF, alpha & 0xFF);
  backgroundBrush_ = QBrush(backgroundColor_);
  PaintUnlessUpdating();
}

// Null until the bitmap has been composed. The pointer leads into the cache and is good only until
// that entry is dropped or replaced, so it should not be kept beyond a paint.
const QImage* TQuivListControl::CachedBitmap(TCachedBitmap which) const {
  const std::optional<QImage>& bitmap = cached_[int(which)];
  return bitmap ? &*bitmap : nullptr;
}

void TQuivListControl::SetCachedBitmap(TCachedBitmap which, const QImage& bitmap) {
  cached_[int(which)] = bitmap;
}

void TQuivListControl::DropCachedBitmap(TCachedBitmap which) { cached_[int(which)].reset(); }

void TQuivListControl::DropCachedBitmaps(std::initializer_list<TCachedBitmap> which) {
  for (TCachedBitmap bitmap : which) DropCachedBitmap(bitmap);
}

void TQuivListControl::DropAllCachedBitmapsButBackground() {
  for (int i = 0; i < kCachedBitmapCount; ++i) {
    if (TCachedBitmap(i) != TCachedBitmap::Background) cached_[i].reset();
  }
}

void TQuivListControl::SetScaleFactor(float x, float y) {
  scaleFactorX_ = x;
  scaleFactorY_ = y;
  // The composed bitmaps carry the old scale in their pixels and have to go before the repaint.
  DropAllCachedBitmapsButBackground();
  smallArialFont_ = arialFont(ScaleY(11));
  largeArialFont_ = arialFont(ScaleY(14));
  PaintUnlessUpdating();
}

// ---------------------------------------------------------------------------
// Fonts

QFont TQuivListControl::ConvertTFont(const TFontSpec& font) const {
  QFont converted(font.Name);
  // The sign of the height is ignored: -21 at a scale of 1.5 gives 31.5 pixels, which are then
  // turned into points. A height of 0 leaves the font at Qt's default size, because Qt does not
  // accept a point size of 0.
  const qreal pixels = std::abs(font.Height) * qreal(scaleFactorY_);
  if (pixels > 0) converted.setPointSizeF(pixels * kPointsPerPixel);
  converted.setBold(font.Styles & fsBold);
  converted.setItalic(font.Styles & fsItalic);
  return converted;
}

// The way back from ConvertTFont. It suits fonts sized in points only: one sized in pixels, as
// arialFont makes them, reports -1 as its point size.
qreal TQuivListControl::PixelSizeOf(const QFont& font) { return font.pointSizeF() / kPointsPerPixel; }

QBrush TQuivListControl::BrushOf(const TFontSpec& font) {
  const quint32 value = quint32(font.Color);
  // Red is the lowest byte and blue the third: 0x00FF8000 becomes red 0, green 128, blue 255. The
  // top byte is ignored and the brush is opaque.
  return QBrush(QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF), 255));
}

void TQuivListControl::SetListFont(TListFont which, const TFontSpec& font) {
  fonts_[int(which)] = font;
  drawingFonts_[int(which)] = ConvertTFont(font);
  fontBrushes_[int(which)] = BrushOf(font);
  PaintUnlessUpdating();
}

// Builds everything from the fonts, colours and scale set so far, so setters may run before the
// control is first shown. The flag comes last and keeps paintEvent from doing this again.
void TQuivListControl::MakeDrawingResources() {
  for (int i = 0; i < kListFontCount; ++i) {
    drawingFonts_[i] = ConvertTFont(fonts_[i]);
    fontBrushes_[i] = BrushOf(fonts_[i]);
  }
  smallArialFont_ = arialFont(ScaleY(11));
  largeArialFont_ = arialFont(ScaleY(14));
  whiteBrush_ = QBrush(QColor(255, 255, 255, 255));
  backgroundBrush_ = QBrush(backgroundColor_);
  initialized_ = true;
}

// ---------------------------------------------------------------------------
// Texts, flags and timers

void TQuivListControl::SetTitle(const QString& text) {
  title_ = text;
  PaintUnlessUpdating();
}

void TQuivListControl::SetAllText(const QString& text) {
  // Lives in the tree and not in the control, so a tree set later brings its own text.
  tree_->AllText = text;
  PaintUnlessUpdating();
}

void TQuivListControl::SetUpdateText(const QString& text) {
  updateText_ = text;
  PaintUnlessUpdating();
}

void TQuivListControl::SetLibraryEmptyText(const QString& text) {
  emptyText_ = text;
  PaintUnlessUpdating();
}

void TQuivListControl::SetSongCountText(const QString& text) {
  songCountText_ = text;
  PaintUnlessUpdating();
}

void TQuivListControl::SetShowSubItems(bool on) {
  // Sub rows exist only while sub-items are shown: they go before the switch.
  if (!on && tree_->ShowSubItems) {
    for (const auto& entry : tree_->GetLibraries()) tree_->CollapseAll(entry.object);
  }
  tree_->ShowSubItems = on;
  PaintUnlessUpdating();
}

void TQuivListControl::SetAlignLeft(bool on) {
  alignLeft_ = on;
  PaintUnlessUpdating();
}

void TQuivListControl::SetAnimate(bool on) {
  animate_ = on;
  PaintUnlessUpdating();
}

void TQuivListControl::SetTransparent(bool on) {
  transparent_ = on;
  PaintUnlessUpdating();
}

void TQuivListControl::SetShowCovers(bool on) {
  // The row height follows the covers; the overlay does not depend on it.
  if (on != showCovers_) {
    // Copied out because the drop empties its slot. QImage shares its pixels, so the copy costs
    // next to nothing.
    const std::optional<QImage> overlay = cached_[int(TCachedBitmap::Overlay)];
    DropAllCachedBitmapsButBackground();
    cached_[int(TCachedBitmap::Overlay)] = overlay;
  }
  showCovers_ = on;
  PaintUnlessUpdating();
}

void TQuivListControl::SetToggleInterval(int ms) {
  interval_ = ms;
  toggleTimer_.setInterval(ms);
  // Must follow setInterval, which leaves a running timer running with the new delay.
  if (ms == kStopInterval) toggleTimer_.stop();
  PaintUnlessUpdating();
}

void TQuivListControl::SetKeyInterval(int ms) {
  keyInterval_ = ms;
  keyTimer_.setInterval(ms);
  if (ms == kStopInterval) keyTimer_.stop();
  PaintUnlessUpdating();
}

void TQuivListControl::SetPaintInterval(int ms) {
  Log::message(QStringLiteral("SetPaintInterval(%1)").arg(tree_->Tag));
  paintTimer_.stop();
  paintInterval_ = ms;
  paintTimer_.setInterval(ms);
  // A list ticked by hand takes the new interval but its timer stays off.
  if (!handTicks_) paintTimer_.start();
  PaintUnlessUpdating();
}

// From here on neither WakePaintTimer nor SetPaintInterval starts the timer; the caller has to
// drive the ticks.
void TQuivListControl::TickByHand() {
  handTicks_ = true;
  paintTimer_.stop();
}

void TQuivListControl::WakePaintTimer() {
  // A QTimer may be started only in its own thread, so a call from another one is queued and runs
  // this method again there.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this] { WakePaintTimer(); }, Qt::QueuedConnection);
    return;
  }
  // An active timer is left alone: start() would begin its interval afresh, and frequent wakes
  // could put off the tick for good.
  if (!handTicks_ && !paintTimer_.isActive()) paintTimer_.start();
}

bool TQuivListControl::TickHasWork() {
  // A hidden list is shown by a tick that animates outside an update; SetAnimate and the update's
  // end paint, which wakes the tick again.
  const bool showPending = !background_.isNull() && isHidden() && Animate() && !Updating;
  // Every motion that a tick carries on must be counted here or in an override, or the timer stops
  // in the middle of it.
  return SpeedY != 0 || UpHover || DownHover || panInertia_ || showPending;
}

void TQuivListControl::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A list with a background is shown again by its next tick.
  if (!background_.isNull()) WakePaintTimer();
}

void TQuivListControl::FireSubItemSelected(TQuivListItem* row, int subIndex) {
  // A null row raises no signal. The grouping is the tree's at this moment, whereas
  // SubItemSelected passes on what its caller gives.
  if (row != nullptr) emit OnSubItemSelected(this, row, subIndex, tree_->Grouped);
}

// ---------------------------------------------------------------------------
// Picture and browse tree view

QImage& TQuivListControl::Picture() {
  // Never smaller than 1 by 1, since an empty QImage is null and cannot be painted on. A change of
  // size throws the old frame away, so the caller must compose a full one.
  const QSize wanted = size().expandedTo(QSize(1, 1));
  if (picture_.size() != wanted) {
    picture_ = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
  }
  return picture_;
}

void TQuivListControl::paintEvent(QPaintEvent*) {
  // The writers compose as they change things; only the first paint with a
  // parent has to make the drawing resources and compose before copying.
  if (!initialized_ && parentWidget() != nullptr) {
    MakeDrawingResources();
    // Set only around this one Paint, so that the code it runs can tell that a paint event is
    // already under way.
    inPaintEvent_ = true;
    Paint();
    inPaintEvent_ = false;
  }
  if (picture_.isNull()) return;
  QPainter painter(this);
  BlitBitmapToDC(0, 0, width(), height(), picture_, painter);
}

void TQuivListControl::resizeEvent(QResizeEvent*) {
  // Composed bitmaps were made for the old size. They go first, because Paint would otherwise
  // compose the new frame from them.
  DropAllCachedBitmapsButBackground();
  Paint();
}

void TQuivListControl::moveEvent(QMoveEvent*) {
  DropAllCachedBitmapsButBackground();
  Paint();
}

void TQuivListControl::Repaint() {
  if (QThread::currentThread() != thread()) {
    // Widgets may be painted only in their own thread. The frame is therefore composed some time
    // after this returns, and Qt drops the call if the control is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { Paint(); }, Qt::QueuedConnection);
    return;
  }
  Paint();
}

void TQuivListControl::RestartToggleTimer() {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(&toggleTimer_, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    return;
  }
  // Starting a running timer begins its interval again, so repeated calls put the toggle off until
  // they pause for a full interval.
  toggleTimer_.start();
}

void TQuivListControl::SubItemSelected(TQuivListItem* row, int subIndex, bool grouped) {
  emit OnSubItemSelected(this, row, subIndex, grouped);
}

void TQuivListControl::Collapsed() { emit OnCollapse(this); }
