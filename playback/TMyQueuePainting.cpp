// The queue's painting: the now-playing block, the rows scrolling like credits, the bottom band
// with the total time and the credits, and the hint bubble laid over them. Every paint composes
// the control's off-screen picture, which the paint event only copies.

#include <QFontMetrics>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QWheelEvent>
#include <exception>

#include "controls/CoverCache.h"
#include "controls/CoverCacheLock.h"
#include "controls/TextFit.h"
#include "core/CappedImage.h"
#include "core/DrawingHelpers.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "playback/PlayQueue.h"
#include "playback/QueueHost.h"
#include "playback/QueueRowText.h"
#include "playback/QueueSongsLock.h"
#include "playback/TMyQueue.h"

namespace {

// Lays out and composes the queue's frame and turns mouse input into signals. Paint checks that a
// frame may be drawn and discards pictures made for an old row size. It then draws the now-playing
// block, the rows and a running hint bubble under the queue lock, and the bottom band last. The
// now-playing header and the hint bubble are kept as bitmaps between frames, tied to the
// composition count of the normal-row bitmap. The rows hang on ListTop, which StepListPosition
// moves, and the painting, the bubbles and that step share the same geometry helpers, so a change
// there shifts them together.
constexpr QRgb kGlow = qRgba(255, 255, 255, 100);
// The bubble's edge and corners are unscaled pixels.
constexpr int kBubbleRadius = 10;
constexpr int kBubblePen = 3;
// Label and value columns of the detail lines, unscaled.
constexpr int kLabelX = 5;
constexpr int kValueX = 75;

// Gives a null image for a size that is not positive, which happens when the control is smaller
// than its bands; callers test isNull before opening a painter on it. The fill is needed because a
// new QImage starts with undefined pixels.
QImage newBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  return bitmap;
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry

QRect TMyQueue::ListArea() const {
  // The list starts below the top band, the now-playing cover and the title strip: heights of 30,
  // 64 and 20 put it at y = 114. DrawQueueItems clips to this rectangle and StepListPosition takes
  // its top as the resting place of the first row.
  const int top = GetTopItemHeight() + GetItemCoverHeight() + HintTitleHeight;
  const int nl = GetNormalItemLeftWidth();
  return QRect(nl, top, width() - nl - GetNormalItemRightWidth(), height() - top - GetBottomItemHeight());
}

// The list's height range shrunk by a scaled margin of 20 at top and bottom, with the width
// between the normal row's side pieces shrunk by 40. Paint uses the top-left corner to place the
// bubble over the rows.
QRect TMyQueue::StandardBubble() const {
  const int top = GetTopItemHeight() + GetItemCoverHeight() + HintTitleHeight;
  return QRect(GetBottomItemLeftWidth() + ScaleX(20), top + ScaleY(20),
               width() - GetNormalItemLeftWidth() - GetNormalItemRightWidth() - ScaleX(40),
               height() - top - ScaleY(40) - GetBottomItemHeight());
}

// Covers the height between the top and bottom bands, so this bubble takes the place of both the
// now-playing block and the rows. Paint uses it when the hint timer's interval is
// QueueHint::kFullSizeMs.
QRect TMyQueue::FullSizeBubble() const {
  return QRect(GetBottomItemLeftWidth(), GetTopItemHeight(),
               width() - GetNormalItemLeftWidth() - GetNormalItemRightWidth(),
               height() - GetTopItemHeight() - GetBottomItemHeight());
}

// What remains of the bubble after the title strip, a margin, three text lines and a margin above
// and below the cover, limited by the width. At scale 1 with a title strip of 20, a bubble 300
// wide and 250 high gives min(250 - 105 - 20, 280) = 125. A small bubble can give zero or less, so
// users of the value must check it.
int TMyQueue::SongHintCoverSize() const {
  const QRect bubble = StandardBubble();
  const int m = ScaleY(10);
  const int line = ScaleY(25);
  return std::min(bubble.height() - (HintTitleHeight + m + 3 * line) - 2 * m, bubble.width() - 2 * m);
}

// Works purely on ListTop and draws nothing; frameKey includes ListTop, so a moved list yields a
// different key. With no songs ListTop keeps its value.
void TMyQueue::StepListPosition() {
  const int n = int(DisplayedSongs().size());
  if (n <= 0) return;
  const int h = height();
  const int bottom = GetBottomItemHeight();
  const int rowH = RowHeight();
  // The rows start right under the now-playing block, whatever their own height.
  const int first = ListArea().top();
  const int last = first + n * rowH;
  // The first step after kUnplaced places the rows: under the block, or with AlwaysScroll one
  // row's height above the bottom band, so the first row is in view at once.
  if (ListTop == kUnplaced) ListTop = AlwaysScroll ? h - bottom - rowH : first;
  if (!AlwaysScroll) {
    // Rows that fit stand still under the block; more scroll up until the last one is in view and
    // start again under the block, so no empty band ever opens between the block and the rows.
    const int lowest = std::min(first, first - (last - (h - bottom)));
    // With first = 100, rows of 50 and the bottom band at 360, three rows give lowest = 100, so
    // ListTop is set to 100 again on each step and stands still. Eight rows end at 500 and give
    // lowest = -40: ListTop falls by one per step to -40, where the last row ends exactly at 360,
    // and the next step returns it to 100.
    if (ListTop > first || ListTop <= lowest) {
      ListTop = first;
    } else {
      --ListTop;
    }
    return;
  }
  // With AlwaysScroll the list moves even when its rows would fit. It restarts once the last row
  // has passed under the block: with first = 100 and eight rows of 50 that is below -300, and
  // ListTop then goes to the top of the bottom band, less the pixel of this step.
  if (ListTop < first - n * rowH) ListTop = h - bottom;
  --ListTop;
}

// Trimming leaves exactly one space before the number whatever the caption's own spacing: "Queue:"
// with three songs gives "Queue: 3", and an empty queue gives "Queue: 0".
QString TMyQueue::CountCaption() const {
  const int count = int(DisplayedSongs().size());
  return CountText.trimmed() + QLatin1Char(' ') + QString::number(count);
}

// The cover is drawn two pixels below the row's top, so taking four off a short row leaves two
// free at the bottom as well: a row of 40 with a now-playing cover of 64 gives 36. The lower limit
// of 1 keeps the size positive for tiny rows.
int TMyQueue::RowCoverSize() {
  const int coverH = GetItemCoverHeight();
  const int rowH = RowHeight();
  return rowH < coverH ? std::max(1, rowH - 4) : coverH;
}

// ---------------------------------------------------------------------------
// Paint

void TMyQueue::logPaintStep(const char* step) const {
  // The level is tested first so that a normal paint does not build these strings.
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("TMyQueue::Paint(%1): %2").arg(Tag()).arg(QLatin1String(step)));
}

// Composes one frame, or drops the request when a frame cannot be drawn now. A dropped request
// leaves paintedKey_ alone, so the key still describes the picture composed last.
void TMyQueue::Paint() {
  if (QThread::currentThread() != thread()) {
    // An import thread's update bracket: the queue is painted on the GUI thread.
    QMetaObject::invokeMethod(
        this, [this] { Paint(); }, Qt::QueuedConnection);
    // The call is queued with the view as its context, so Qt discards it if the view is destroyed
    // before it runs.
    return;
  }
  // Whatever asked for this frame may have started a movement: the next tick looks, at its
  // normal pace.
  wakeTick();
  // painting_ stops a Paint call that arrives while a frame is being composed from starting a
  // second one inside it. An open update bracket, in either of its two counters, also blocks the
  // frame, because the songs may be changing.
  if (painting_ || parentWidget() == nullptr || !IsInitialized() || UpdateNesting > 0 || Updating.load() ||
      ApplicationClosing.load()) {
    return;
  }
  const QImage* background = CachedBitmap(TCachedBitmap::Background);
  if (background == nullptr || background->isNull()) return;
  painting_ = true;
  // The base dropped its row bitmaps (resize, scale or skin): what was built at the old size goes.
  const bool rowsRebuilt = CachedBitmap(TCachedBitmap::NormalRow) == nullptr;
  // The header is tied to the row composition it was built with. The hint bitmap is dropped on the
  // same grounds, except when it was built before any rows existed: its count is then kRowsUnknown
  // and it survives the first composition of the rows.
  const int rows = CompositionCount(TCachedBitmap::NormalRow);
  if (rowsRebuilt || rows != headerRows_) nowPlayingHeader_ = QImage();
  if (hintRows_ != kRowsUnknown && (rowsRebuilt || rows != hintRows_)) hintBitmap_ = QImage();
  logPaintStep("DrawBackGround");
  PaintFrame([this](QPainter& graphics) {
    // The full-size bubble is recognised by the timer's interval alone. While it runs, the
    // now-playing block and the rows are not drawn at all, but the bottom band still is.
    const bool fullSize = hintTimer_.isActive() && hintTimer_.interval() == QueueHint::kFullSizeMs;
    if (!fullSize) {
      // Held across both the now-playing block and the rows, so the list cannot change between
      // counting the songs and drawing them. DrawNowPlaying takes the player's song lock inside
      // this one; keep that order wherever both are held.
      QueueSongsLock lock(queue_);
      logPaintStep("DrawNowPlaying");
      DrawNowPlaying(graphics);
      logPaintStep("DrawQueueItems");
      DrawQueueItems(graphics);
      if (hintTimer_.isActive() && !hintBitmap_.isNull())
        graphics.drawImage(StandardBubble().topLeft(), hintBitmap_);
    } else if (!hintBitmap_.isNull()) {
      graphics.drawImage(FullSizeBubble().topLeft(), hintBitmap_);
    }
    logPaintStep("DrawOnCanvas");
    DrawOnCanvas(graphics);
    logPaintStep("owBitmap");
    logPaintStep("DrawOverlay");
  });
  logPaintStep("Draw on canvas");
  // Taken after composing, when the header and the covers have been fetched, so later keys are
  // compared with the state this frame leaves behind. It is outside the drawing block, where the
  // queue lock has been released; frameKey takes its own locks.
  paintedKey_ = frameKey();
  painting_ = false;
}

// Draws the skin's normal piece stretched over the cover height plus the title strip, with the
// title cut to the width. If the size is not positive nothing is kept, and the next DrawNowPlaying
// tries again.
void TMyQueue::buildNowPlayingHeader() {
  const int w = width() - GetNormalItemLeftWidth() - GetNormalItemRightWidth();
  const int coverH = GetItemCoverHeight();
  QImage header = newBitmap(w, coverH + HintTitleHeight);
  if (header.isNull()) return;
  QPainter graphics(&header);
  SetGraphicsQualityOptions(graphics);
  const QImage& normal = Picture(TSkinPiece::Normal);
  if (!normal.isNull()) graphics.drawImage(QRectF(header.rect()), normal, QRectF(normal.rect()));
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(std::max(1, ScaleY(14)));
  DrawOutlinedText(graphics, TextFit::Elide(NowPlayingTitle, w, font, &header),
                   FontBrush(TListFont::CategoryShadowFont), ScaleY(5), kGlow, font,
                   Qt::AlignLeft | Qt::AlignTop, QRectF(0, 2, w, coverH));
  // The painter must end before the image is kept: copying a QImage that is still being painted on
  // makes a full copy instead of sharing its pixels.
  graphics.end();
  nowPlayingHeader_ = header;
  headerRows_ = CompositionCount(TCachedBitmap::NormalRow);
}

// Draws the header strip first and the current song over it. With no song the strip and its title
// still appear, since DrawItem returns at once for a null song.
void TMyQueue::DrawNowPlaying(QPainter& graphics) {
  std::unique_lock<std::recursive_mutex> songLock;
  // The lock stays held through DrawItem, whose rowTexts reads the seconds left from the same
  // player, so song and time are read under one lock. A host that has no lock is read without one.
  if (std::recursive_mutex* lock = host().SongLock())
    songLock = std::unique_lock<std::recursive_mutex>(*lock);
  if (nowPlayingHeader_.isNull() && CachedBitmap(TCachedBitmap::NormalRow) != nullptr)
    buildNowPlayingHeader();
  if (!nowPlayingHeader_.isNull())
    graphics.drawImage(QPoint(GetNormalItemLeftWidth(), GetTopItemHeight()), nowPlayingHeader_);
  const TSongPtr current = host().CurrentSong();
  DrawItem(graphics, current, GetNormalItemLeftWidth(), GetTopItemHeight(), GetItemCoverHeight(), false, true,
           0);
}

// Draws the rows from ListTop downwards, then fills the parts of the list area they leave open.
// The caller must hold the queue lock, as the displayed list is read here by reference.
void TMyQueue::DrawQueueItems(QPainter& graphics) {
  const int w = width();
  const int h = height();
  const int top = GetTopItemHeight();
  const int bottom = GetBottomItemHeight();
  const int coverH = GetItemCoverHeight();
  const int rowH = RowHeight();
  graphics.setClipRect(ListArea());
  const QBrush& background = BackgroundBrush();
  const QList<TSongPtr>& displayed = DisplayedSongs();
  if (!displayed.isEmpty()) {
    const QImage* row = CachedBitmap(TCachedBitmap::NormalRow);
    const int nl = GetNormalItemLeftWidth();
    for (int i = 0; i < displayed.size(); ++i) {
      const int y = ListTop + i * rowH;
      // A row partly hidden by the block is still drawn and the clip cuts it: with the list area
      // starting at 130, a row of 50 at y = 90 shows its last 10 pixels. frameKey uses the same
      // limits to choose the rows whose texts count, so change both together, or a visible row
      // could change without a new frame.
      if (y <= top || y >= h - bottom) continue;
      if (row != nullptr && !row->isNull()) graphics.drawImage(QPoint(nl, y), *row);
      DrawItem(graphics, displayed[i], nl, y, rowH, compactView_, false, i);
    }
    // Rows stand below the block's edge while AlwaysScroll brings them up from the bottom, and the
    // gap above them is filled with the background here.
    if (ListTop > top + coverH) {
      const int bandTop = top + coverH + HintTitleHeight;
      graphics.fillRect(QRect(0, bandTop, w, ListTop - bandTop - 1), background);
    }
    // Before the rows are placed, ListTop is -9999, so the loop skips them and this fill starts
    // far above the control; the clip limits it to the list area, which shows plain background.
    const int last = ListTop + int(displayed.size()) * rowH;
    if (last < h - bottom) graphics.fillRect(QRect(0, last + 1, w, h - bottom - last - 2), background);
  } else {
    const int tl = GetTopItemLeftWidth();
    // The area starts at the top band, and the clip set above keeps the fill off the now-playing
    // block. The empty title gives way while a hint is running, so the two texts do not overlap.
    const QRect area(tl, top, w - tl - GetTopItemRightWidth(), h - top - bottom);
    graphics.fillRect(area, background);
    if (!hintTimer_.isActive()) {
      DrawShadowText(graphics, EmptyTitle, area.x(), area.y(), area.width(), area.height(),
                     DrawingFont(TListFont::CategoryFont), FontBrush(TListFont::CategoryFont),
                     &DrawingFont(TListFont::CategoryShadowFont), FontBrush(TListFont::CategoryShadowFont),
                     Qt::AlignCenter);
    }
  }
  // The bubble, the bottom band and the credit box are drawn next with the same painter and may
  // lie outside the list area.
  graphics.setClipping(false);
}

QImage TMyQueue::coverOf(const TSongPtr& song, int size) {
  if (CoverHandler == nullptr || !song || size <= 0) return {};
  // Held until the returned image has been made, so the cache cannot be changed by another holder
  // of the lock during the lookup. Without a cache, a song or a positive size the result is a null
  // image, which callers take as no cover.
  CoverCacheLock lock(*CoverHandler);
  return CoverHandler->GetCover(song, size);
}

QString TMyQueue::playCountText(const TSong& song) {
  // The index is built for one particular list, so it is given the new one when UsageList points
  // elsewhere. rowTexts calls this only while UsageList is set.
  if (playCounts_.GetList() != UsageList) playCounts_.SetList(UsageList);
  QString stored;
  const bool found = playCounts_.TextOf(song.GetFileName(), stored);
  return QueueRowText::PlayCount(found, stored);
}

// Draws one song, for the queued rows and the now-playing block alike. The cover and the kind icon
// come first, then the room taken at the right is collected, then the texts are fitted beside it.
// The block's contents are shifted down by the title strip through yOff. Callers pass the normal
// row's left width as x, which the text widths below count on.
void TMyQueue::DrawItem(QPainter& graphics, const TSongPtr& song, int x, int y, int height, bool compact,
                        bool nowPlaying, int index) {
  if (UpdateNesting > 0 || Updating.load() || !song) return;
  const int w = width();
  const int nl = GetNormalItemLeftWidth();
  const int nr = GetNormalItemRightWidth();
  const int coverH = nowPlaying ? GetItemCoverHeight() : RowCoverSize();
  const int yOff = nowPlaying ? HintTitleHeight : 0;
  const bool covers = !compact && ShowCovers();

  if (covers && CoverHandler != nullptr) {
    // A cover that fails to load or draw is logged and the row goes on with its texts.
    try {
      const QImage cover = coverOf(song, coverH);
      if (!cover.isNull()) graphics.drawImage(QPoint(x + 2, y + yOff + 2), cover);
    } catch (const std::exception& error) {
      Log::error(QStringLiteral("Error drawing cover: ") + QString::fromUtf8(error.what()));
    }
  }

  // The cover starts at x + 2, so the 4 leaves two pixels on either side of it. With w = 400, side
  // pieces of 10 and a cover of 64, the texts begin at 10 + 68 = 78 and are 312 wide, ending at
  // 390 where the right piece starts.
  const int xOff = 4 + (covers ? coverH : 0);
  int tH = (compact || showRatings_) ? height / 2 : height;
  const int bw = w - nl - nr - xOff;

  // What stands at the row's right (kind icon, stars, time): the texts are cut short of it on
  // the lines they share.
  QList<QRectF> rightParts;
  const QImage* icon = nullptr;
  if (song->IsVideo())
    icon = &pictureVideo_;
  else if (song->HasCdg())
    icon = &pictureKaraoke_;
  if (icon != nullptr && !icon->isNull()) {
    const QPoint at(w - nr - icon->width(), y + (height - icon->height()) / 2);
    graphics.drawImage(at, *icon);
    rightParts << QRectF(at, icon->size());
  }

  const QueueRowText::Texts texts = rowTexts(*song, compact, nowPlaying, index);
  const QPaintDevice* device = graphics.device();
  // Finds the band the text's line occupies in its box and narrows the box where something in
  // rightParts shares that band. rightParts is captured by reference, so a part must be added
  // before the texts that should avoid it are drawn.
  const auto shadowText = [&](const QString& text, int tx, int ty, int tw, int th, TListFont face,
                              TListFont shadow, int flags) {
    const QRectF box(tx, ty, tw, th);
    const QRectF fit =
        TextFit::LeaveRoom(box, TextFit::LineBand(box, DrawingFont(face), device, flags), rightParts);
    DrawShadowText(graphics, text, int(fit.x()), int(fit.y()), int(fit.width()), int(fit.height()),
                   DrawingFont(face), FontBrush(face), &DrawingFont(shadow), FontBrush(shadow), flags);
  };

  if (compact) {
    shadowText(texts.caption, x + xOff, y, bw, tH, TListFont::Font, TListFont::ShadowFont,
               Qt::AlignHCenter | Qt::AlignBottom);
    shadowText(texts.compactLine, x + xOff, y + tH, bw, tH, TListFont::SubFont, TListFont::SubShadowFont,
               Qt::AlignHCenter | Qt::AlignTop);
    // A compact row ends here, before stars and time are added, so its two centred lines make room
    // for the kind icon alone.
    return;
  }

  const int detailTH = showRatings_ ? tH : height / 2;
  const QSize star(ScaleX(24), ScaleY(24));
  // Centres a star of 24 in the row's lower half and lifts it by 3. A queued row of 64 gives y +
  // 32 + 4 - 3 = y + 33; in the now-playing block a title strip of 20 moves it to y + 63.
  const int starY = y + detailTH + yOff + (detailTH + yOff - 24) / 2 - 3;
  const bool stars = showRatings_ && !pictureFavorite_.isNull() && song->GetRating() > 0;
  if (stars) {
    const int rating = song->GetRating();
    // Stars stand 20 apart but are 24 wide, so they overlap and the width is 20 * (rating - 1) +
    // 24. With the right edge at 390 and a rating of 3 at scale 1, the rectangle runs from 325 to
    // 389, matching the stars drawn at the end; keep both formulas in step.
    rightParts << QRectF(w - nr - ScaleX(20) * rating - 5, starY, ScaleX(20) * (rating - 1) + star.width(),
                         star.height());
  }
  // The time goes to the top right in the now-playing block and in rows without covers, and to the
  // bottom right beside a queued row's cover. It is shown only with ratings on, so only then does
  // it take room from the texts.
  const QRectF timeBox(x, y, w - nl - nr, height + yOff);
  const int timeFlags = Qt::AlignRight | ((nowPlaying || !covers) ? Qt::AlignTop : Qt::AlignBottom);
  if (showRatings_)
    rightParts << TextFit::RightAligned(texts.time, timeBox, LargeArialFont(), device, timeFlags);

  const int horizontal = (AlignLeft() && ShowCovers()) ? Qt::AlignLeft : Qt::AlignHCenter;
  const int vertical = nowPlaying ? Qt::AlignBottom : covers ? Qt::AlignVCenter : Qt::AlignTop;
  shadowText(texts.caption, x + xOff, y, bw, tH, TListFont::Font, TListFont::ShadowFont,
             horizontal | vertical);

  // With ratings and play count both off, the caption alone is drawn, now over the row's full
  // height, and the artist and details are left out.
  if (!showRatings_ && !showPlayCount_) return;
  if (nowPlaying) {
    shadowText(song->GetArtist(), x + xOff, y + tH, bw, tH, TListFont::SubFont, TListFont::SubShadowFont,
               horizontal | Qt::AlignTop);
  } else if (!covers) {
    // Without covers the caption sits at the top of its box and the artist at the bottom of the
    // same box. A queued row with a cover gets no separate artist line.
    shadowText(song->GetArtist(), x + xOff, y, bw, tH, TListFont::SubFont, TListFont::SubShadowFont,
               horizontal | Qt::AlignBottom);
  }
  // The details take the lower half of the row. Without ratings tH was the full height for the
  // caption, so it may change only after the caption and the artist are drawn.
  tH = detailTH;
  const int detailVertical = (showRatings_ && covers && !nowPlaying) ? Qt::AlignVCenter : Qt::AlignBottom;
  const QFont& small = SmallArialFont();
  // The number of lines tells LineBand how tall the block of details is, so the boxes are
  // shortened for anything beside one of its lines and not just the first.
  const int lines = int(texts.labels.count(QLatin1Char('\n'))) + 1;
  // Labels and values end with the row's body, short of what stands at its right.
  const auto detailBox = [&](int left) {
    const QRectF box(x + xOff + left, y + tH, bw - left, tH + yOff);
    return TextFit::LeaveRoom(box, TextFit::LineBand(box, small, device, detailVertical, lines), rightParts);
  };
  DrawTextLines(graphics, texts.labels, detailBox(kLabelX), small, FontBrush(TListFont::SubFont),
                Qt::AlignLeft | detailVertical);
  const int valueX = QueueRowText::ValueColumn(texts.labels, QFontMetrics(small, device), kLabelX, kValueX);
  DrawTextLines(graphics, texts.values, detailBox(valueX), small, FontBrush(TListFont::SubFont),
                Qt::AlignLeft | detailVertical);

  if (stars) {
    for (int k = 0; k < song->GetRating(); ++k) {
      // Stars are placed from right to left, the first one 25 scaled-down-to-1 pixels from the
      // row's right edge at scale 1.
      graphics.drawImage(QRect(QPoint(w - nr - ScaleX(20) * (k + 1) - 5, starY), star), pictureFavorite_);
    }
  }
  if (showRatings_) DrawTextLines(graphics, texts.time, timeBox, LargeArialFont(), WhiteBrush(), timeFlags);
}

// Draws the total time at the band's right, then either the count caption at its left or the
// credit box. It runs after the rows and the bubble, so the credit box lies on top of them.
void TMyQueue::DrawOnCanvas(QPainter& graphics) {
  const int w = width();
  const int h = height();
  const int bottom = GetBottomItemHeight();
  const int bl = GetBottomItemLeftWidth();
  // A view without a queue shows a total of zero, even when it displays a copied list.
  DrawTextLines(graphics, QueueRowText::Total(queue_ ? queue_->TotalSeconds() : 0),
                QRectF(bl + 10, h - bottom, w - bl - GetBottomItemRightWidth() - 20, bottom),
                DrawingFont(TListFont::CountFont), FontBrush(TListFont::CountFont),
                Qt::AlignRight | Qt::AlignVCenter);
  if (!queue_ || !queue_->CreditMode()) {
    // Outside credit mode the count caption stands at the band's left, also for an empty queue.
    DrawTextLines(graphics, CountCaption(),
                  QRectF(bl + 10, h - bottom, w - bl - GetBottomItemRightWidth() - 20, bottom),
                  DrawingFont(TListFont::CountFont), FontBrush(TListFont::CountFont),
                  Qt::AlignLeft | Qt::AlignVCenter);
    return;
  }
  const QString text = CreditTitleText + QLatin1Char(' ') + QString::number(queue_->Credit());
  const QFont& font = DrawingFont(TListFont::CategoryFont);
  const QFontMetrics metrics(font);
  const int textW = metrics.horizontalAdvance(text);
  const int textH = metrics.height();
  // The box stands directly on the bottom band, as high as one line of text, with 5 pixels of
  // padding at each side of the text.
  const QRect box(bl + 5, h - bottom - textH, textW + 10, textH);
  // The painter is shared with the rest of the frame, so the pen, brush and antialiasing set for
  // the box are undone afterwards. The half-pixel adjustment puts the one-pixel outline on whole
  // pixels.
  graphics.save();
  graphics.setRenderHint(QPainter::Antialiasing);
  graphics.setPen(QPen(QColor(0, 0, 0, 250), 1));
  graphics.setBrush(QColor(0, 0, 0, 200));
  graphics.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  graphics.restore();
  DrawShadowText(graphics, text, box.x(), box.y(), box.width(), box.height(), font,
                 FontBrush(TListFont::CategoryFont), &DrawingFont(TListFont::CategoryShadowFont),
                 FontBrush(TListFont::CategoryShadowFont), Qt::AlignCenter);
}

// ---------------------------------------------------------------------------
// Hint bubble

QImage TMyQueue::bubbleBase(const QString& title, int width, int height) const {
  // A size that is not positive gives a null image, which both hint builders check before they
  // paint further.
  QImage bitmap = newBitmap(width, height);
  if (bitmap.isNull()) return bitmap;
  QPainter graphics(&bitmap);
  SetGraphicsQualityOptions(graphics);
  // A pen is centred on the outline, so moving it in by half its width, 1.5 pixels, keeps the
  // whole edge inside the bitmap.
  const qreal inset = kBubblePen / 2.0;
  graphics.setPen(QPen(QColor(0, 0, 0, 255), kBubblePen));
  graphics.setBrush(QColor(0, 0, 0, 230));
  graphics.drawRoundedRect(QRectF(bitmap.rect()).adjusted(inset, inset, -inset, -inset), kBubbleRadius,
                           kBubbleRadius);
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(std::max(1, ScaleY(14)));
  DrawOutlinedText(graphics, title, FontBrush(TListFont::CategoryShadowFont), ScaleY(5), kGlow, font,
                   Qt::AlignLeft | Qt::AlignTop,
                   QRectF(ScaleX(5), ScaleY(10), width - GetNormalItemLeftWidth() - GetNormalItemRightWidth(),
                          GetItemCoverHeight()));
  return bitmap;
}

// Has two layouts: with a picture, one line of text above the picture; with "0" for the image, the
// text alone, wrapped and centred. A bubble with no room replaces the old bitmap with a null one,
// so Paint draws none.
void TMyQueue::CreateHint(const QString& title, const QString& text, const QString& image, int width,
                          int height) {
  QImage bitmap = bubbleBase(title, width, height);
  if (bitmap.isNull()) {
    keepHint(bitmap);
    return;
  }
  QPainter graphics(&bitmap);
  SetGraphicsQualityOptions(graphics);
  const int m = ScaleY(10);
  if (image != QLatin1String("0")) {
    const QFont& font = DrawingFont(TListFont::SubFont);
    const int textH = QFontMetrics(font).height();
    DrawShadowText(graphics, text, 0, HintTitleHeight + m, width, textH, font, FontBrush(TListFont::SubFont),
                   &DrawingFont(TListFont::SubShadowFont), FontBrush(TListFont::SubShadowFont),
                   Qt::AlignHCenter | Qt::AlignTop);
    const int o = HintTitleHeight + m + textH;
    // The picture fills the largest square that fits under the text, whatever its own proportions.
    // In a bubble 300 by 250 with m = 10 and a text height of 15, o is 45, s is min(185, 280) =
    // 185, and the square lands at (57, 55).
    const int s = std::min(height - o - 2 * m, width - 2 * m);
    QImageReader reader(image);
    const QImage picture = ReadCappedImage(reader, QStringLiteral("hint picture"));
    // An unreadable picture is logged and the bubble keeps its title and text. A bubble too low
    // for a picture leaves it out silently.
    if (picture.isNull()) {
      Log::error(QStringLiteral("ShowHint: no picture from <%1>").arg(image));
    } else if (s > 0) {
      graphics.drawImage(QRect((width - s) / 2, o + (height - o - s) / 2, s, s), picture);
    }
  } else {
    // A message longer than the bubble is wide goes on as many lines as it needs, the block
    // centred as one line would be.
    const QFont& font = DrawingFont(TListFont::CategoryFont);
    const int room = width - 2 * m;
    // The shadow is drawn beside the text, so its offset is taken off the wrapping width. Three
    // lines of 20 in a bubble 200 high then start at (200 - 60) / 2 = 70.
    const QStringList lines = TextFit::WrapWords(text, room - ShadowOffset, font, &bitmap);
    const int lineH = QFontMetrics(font, &bitmap).height();
    const int top = (height - lineH * int(lines.size())) / 2;
    for (int i = 0; i < lines.size(); ++i) {
      DrawShadowText(graphics, lines.at(i), m, top + i * lineH, room, lineH, font,
                     FontBrush(TListFont::CategoryFont), &DrawingFont(TListFont::CategoryShadowFont),
                     FontBrush(TListFont::CategoryShadowFont), Qt::AlignCenter);
    }
  }
  graphics.end();
  keepHint(bitmap);
}

// Both hint builders end here, so the bitmap and the composition it belongs to change together;
// Paint relies on that pair to tell when the bubble is out of date.
void TMyQueue::keepHint(const QImage& bitmap) {
  hintBitmap_ = bitmap;
  // Built before the rows exist, it is not tied to a row size.
  hintRows_ = CachedBitmap(TCachedBitmap::NormalRow) == nullptr ? kRowsUnknown
                                                                : CompositionCount(TCachedBitmap::NormalRow);
}

void TMyQueue::createSongHint(const QString& text, const TSongPtr& song, int width, int height) {
  QImage bitmap = bubbleBase(text, width, height);
  // Without a song the bubble keeps just its title line.
  if (bitmap.isNull() || !song) {
    keepHint(bitmap);
    return;
  }
  QPainter graphics(&bitmap);
  SetGraphicsQualityOptions(graphics);
  const int m = ScaleY(10);
  const int line = ScaleY(25);
  const int first = HintTitleHeight + m;
  const int flags = Qt::AlignHCenter | Qt::AlignTop;
  const auto lineText = [&](const QString& value, int y, TListFont face, TListFont shadow) {
    DrawShadowText(graphics, value, 0, y, width, line, DrawingFont(face), FontBrush(face),
                   &DrawingFont(shadow), FontBrush(shadow), flags);
  };
  lineText(song->GetArtist(), first, TListFont::SubFont, TListFont::SubShadowFont);
  lineText(song->GetAlbum(), first + line, TListFont::SubFont, TListFont::SubShadowFont);
  lineText(song->GetTitle(), first + 2 * line, TListFont::Font, TListFont::ShadowFont);
  // The size comes from StandardBubble, not from the width and height given, so the cover fits
  // when the bubble is built at that rectangle's size. The line and margin heights here must match
  // those in SongHintCoverSize.
  const int size = SongHintCoverSize();
  try {
    const QImage cover = coverOf(song, size);
    if (!cover.isNull() && size > 0) {
      const int space = first + 3 * line;
      graphics.drawImage(QRect((width - size) / 2, space + (height - space - size) / 2, size, size), cover);
    }
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error drawing cover: ") + QString::fromUtf8(error.what()));
  }
  graphics.end();
  keepHint(bitmap);
}

// ---------------------------------------------------------------------------
// Row options and input

void TMyQueue::dropRowBitmapsAndRepaint() {
  // The row bitmaps must go before PrepareBitmaps runs and Paint must come last, since it draws
  // from the prepared bitmaps. The background is not in the list and stays.
  for (TCachedBitmap which : {TCachedBitmap::NormalRow, TCachedBitmap::Frame, TCachedBitmap::SelectedRow,
                              TCachedBitmap::SubRow, TCachedBitmap::SubRowLast, TCachedBitmap::InactiveRow}) {
    DropCachedBitmap(which);
  }
  PrepareBitmaps();
  Paint();
}

// Mouse input is ignored before the control is initialised, inside an update bracket and during a
// library scan, so the main window gets no press for a list that is being changed.
bool TMyQueue::acceptsMouse() const {
  return IsInitialized() && UpdateNesting == 0 && !Updating.load() && LibraryScanMode.load() == 0;
}

void TMyQueue::mousePressEvent(QMouseEvent* event) {
  if (acceptsMouse()) emit OnMouseDown(this, event->button(), event->position().toPoint());
}

void TMyQueue::mouseReleaseEvent(QMouseEvent* event) {
  if (acceptsMouse()) emit OnMouseUp(this, event->button(), event->position().toPoint());
}

void TMyQueue::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!acceptsMouse()) return;
  // Qt sends the double-click event in place of the second press, so a press is reported first for
  // any button. The double click follows for the left button only.
  emit OnMouseDown(this, event->button(), event->position().toPoint());
  if (event->button() == Qt::LeftButton) emit OnDblClick(this);
}

void TMyQueue::mouseMoveEvent(QMouseEvent* event) {
  if (acceptsMouse()) TQuivListControl::mouseMoveEvent(event);
}

// Accepting the event keeps Qt from passing it on to the parent widget.
void TMyQueue::wheelEvent(QWheelEvent* event) {
  // The queue scrolls by itself; the wheel does nothing.
  event->accept();
}
