// The painting of the song list: rows with title, detail line, rating stars
// and kind icon, the empty-list text, the stop and preview buttons and the
// clock in the bottom band.

#include <QPainter>
#include <exception>

#include "controls/ClockFormat.h"
#include "controls/SongRowText.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivSongControl.h"
#include "controls/TextFit.h"
#include "core/DrawingHelpers.h"
#include "platform/log/Log.h"

namespace {

constexpr int kIdlePaintInterval = 1000;
const QRgb kClockGlow = qRgba(255, 255, 255, 150);

}  // namespace

void TQuivSongControl::Paint() {
  rowsPainted_ = false;
  PaintFrame([this](QPainter& graphics) { PaintList(graphics); });
  // Nothing moves: the clock needs only one tick a second.
  if (rowsPainted_ && PaintTimer().interval() != kIdlePaintInterval && SpeedY == 0) {
    PaintTimer().setInterval(kIdlePaintInterval);
    Log::message(QStringLiteral("SongControl: Setting paint timer to 1000"));
  }
}

void TQuivSongControl::PaintList(QPainter& graphics) {
  if (!Tree().GetLibraries().IsEmpty() && CachedBitmap(TCachedBitmap::Frame) != nullptr) {
    const bool more = DrawItems(graphics);
    DrawPageUpDown(graphics, more);
    rowsPainted_ = true;
  } else {
    DrawEmpty(graphics);
  }
  underClock_ = QImage();
  if (showClock_) {
    underClock_ = Picture().copy(ClockBand());
    underClock_.setOffset(ClockBand().topLeft());
  }
  DrawClock(graphics);
}

void TQuivSongControl::DrawEmpty(QPainter& graphics) {
  const int t = GetTopItemHeight();
  const int left = GetTopItemLeftWidth();
  graphics.fillRect(
      QRect(left, t, width() - left - GetTopItemRightWidth(), height() - t - GetBottomItemHeight()),
      BackgroundBrush());
  DrawShadowText(graphics, EmptyText(), 0, 0, width(), height(), DrawingFont(TListFont::CategoryFont),
                 FontBrush(TListFont::CategoryFont), &DrawingFont(TListFont::CategoryShadowFont),
                 FontBrush(TListFont::CategoryShadowFont), Qt::AlignCenter);
}

bool TQuivSongControl::DrawItems(QPainter& graphics) {
  TLibrary* library = Tree().GetCurrentLibrary();
  if (library == nullptr) return false;
  const int w = width();
  const int t = GetTopItemHeight();
  const int b = GetBottomItemHeight();
  const int l = GetNormalItemLeftWidth();
  const int r = GetNormalItemRightWidth();
  const int h = RowHeight();
  const int v = VisibleRowCount;
  const int rows = library->Items.Count();

  graphics.setClipRect(0, t, w, height() - t - b);
  int s = library->ScrollPosition;
  if (s < 0) {
    s = 0;
  } else if (v < rows && s > (rows - v) * h) {
    s = (rows - v) * h;
  }
  library->ScrollPosition = s;
  const int f = s / h;
  const int o = f * h - s;

  const bool details = showRatings_ || showPlayCount_;
  const int flags =
      (AlignLeft() ? Qt::AlignLeft : Qt::AlignHCenter) | (details ? Qt::AlignBottom : Qt::AlignVCenter);

  bool more = true;
  for (int i = 0; i <= v + 1; ++i) {
    const int row = f + i;
    const int y = t + i * h + o;
    if (row >= rows) {
      graphics.fillRect(QRect(l, y, w - l - r, height() - h - b), BackgroundBrush());
      more = false;
      break;
    }
    try {
      DrawRow(graphics, row, y, h, flags);
    } catch (const std::exception& error) {
      // One bad row must not blank the list.
      Log::error(QStringLiteral("DrawItems: row %1: %2").arg(row).arg(QString::fromUtf8(error.what())));
    }
  }
  graphics.setClipping(false);
  DrawButtons(graphics);
  return more;
}

void TQuivSongControl::DrawRow(QPainter& graphics, int r, int y, int h, int flags) {
  TLibrary* library = Tree().GetCurrentLibrary();
  const int w = width();
  const int l = GetNormalItemLeftWidth();
  const int right = GetNormalItemRightWidth();
  if (const QImage* normal = CachedBitmap(TCachedBitmap::NormalRow))
    graphics.drawImage(QPoint(l, y), *normal);

  const TQuivListItem* row = library->Items.Objects(r);
  const TSongPtr song = SongOfRow(row);
  if (r == library->SelectedRow) {
    selectedSong_ = song;
    const QImage* selected =
        CachedBitmap(hasFocus() ? TCachedBitmap::SelectedRow : TCachedBitmap::InactiveRow);
    if (selected != nullptr) graphics.drawImage(QPoint(l, y), *selected);
  }
  if (!song) return;

  const bool details = showRatings_ || showPlayCount_;
  const int th = details ? int(0.75 * h) : h;

  const QImage* kind = nullptr;
  if (song->IsVideo() && !video_.isNull()) {
    kind = &video_;
  } else if (!karaoke_.isNull() && song->HasCdg()) {
    kind = &karaoke_;
  }
  // What stands at the row's right: the texts are cut short of it on the lines it shares.
  QList<QRectF> rightParts;
  if (kind != nullptr) {
    const QPoint at(w - kind->width() - right, y + (h - kind->height()) / 2);
    graphics.drawImage(at, *kind);
    rightParts << QRectF(at, kind->size());
  }
  const bool stars = showRatings_ && !favorite_.isNull() && song->GetRating() > 0;
  const QSize star(ScaleX(24), ScaleY(24));
  const int starStep = ScaleX(20);
  if (stars) {
    const int rating = song->GetRating();
    rightParts << QRectF(w - right - starStep * rating - 5, y + h - star.height() - 2,
                         starStep * (rating - 1) + star.width(), star.height());
  }

  const SongRowText::Options options{showRatings_, showPlayCount_, showTrackNumbers_, Grouped(),
                                     SourceVarious};
  const QFont& font = DrawingFont(TListFont::Font);
  const QRectF titleBox(l + 4, y, w - l - right - 4, th);
  const QRectF title =
      TextFit::LeaveRoom(titleBox, TextFit::LineBand(titleBox, font, graphics.device(), flags), rightParts);
  DrawShadowText(graphics, SongRowText::Title(row->Name, *song, options), int(title.x()), int(title.y()),
                 int(title.width()), int(title.height()), font, FontBrush(TListFont::Font),
                 &DrawingFont(TListFont::ShadowFont), FontBrush(TListFont::ShadowFont), flags);

  if (details) {
    // The detail line ends with the row's body, not past it.
    const QRectF detailBox(l + 9, y + th, w - l - right - 9, h - th);
    const QRectF detail = TextFit::LeaveRoom(
        detailBox, TextFit::LineBand(detailBox, SmallArialFont(), graphics.device(), flags), rightParts);
    DrawTextLines(graphics, SongRowText::Detail(*song, options, &PlayCounts()), detail, SmallArialFont(),
                  FontBrush(TListFont::SubFont), flags);
  }

  if (stars) {
    for (int k = 0; k < song->GetRating(); ++k) {
      graphics.drawImage(QRect(QPoint(w - right - starStep * (k + 1) - 5, y + h - star.height() - 2), star),
                         favorite_);
    }
  }
}

void TQuivSongControl::DrawButtons(QPainter& graphics) {
  if (!showPreview_ || stop_.isNull()) return;
  // A missing hover picture is not drawn, as any missing picture.
  const QImage& stopFace = StopHover ? stopOver_ : stop_;
  if (!stopFace.isNull()) graphics.drawImage(StopRect(), stopFace);
  if (previewPicture_.isNull()) return;
  const QImage& previewFace = PreviewHover ? previewOver_ : previewPicture_;
  if (!previewFace.isNull()) graphics.drawImage(PreviewRect(), previewFace);
}

QRect TQuivSongControl::ClockBand() const {
  const int b = GetBottomItemHeight();
  return QRect(0, height() - b, width(), b);
}

QString TQuivSongControl::ClockText() const {
  return ClockFormat::Clock(clock_->Now(), show24HourClock_);
}

QPainterPath TQuivSongControl::ClockPath(const QString& text) const {
  return OutlinedTextPath(text, LargeArialFont(), Qt::AlignCenter, QRectF(ClockBand()));
}

void TQuivSongControl::DrawClock(QPainter& graphics) {
  const QString text = ClockText();
  DrawClockText(graphics, text, ClockPath(text), QRect());
}

void TQuivSongControl::DrawClockText(QPainter& graphics, const QString& text, const QPainterPath& path,
                                     const QRect& only) {
  if (!showClock_) return;
  clockShown_ = text;
  clockPath_ = path;
  const int glow = ScaleY(4);
  const QPainterPath drawn = only.isNull() ? path : OutlinedSubpathsNear(path, only, glow + 2);
  DrawOutlinedPath(graphics, drawn, FontBrush(TListFont::CategoryShadowFont), glow, kClockGlow);
  SetGraphicsOptions(graphics);  // the outlined text changed them
}

QRect TQuivSongControl::ClockChange(const QPainterPath& next) const {
  // The text is laid out whole, and with some fonts one new character moves the others a fraction
  // of a pixel: only the characters that keep their outline point for point are left as they are.
  return OutlinedPathChange(clockPath_, next, ScaleY(4)) & ClockBand();
}

bool TQuivSongControl::PaintClock() {
  const QRect band = ClockBand();
  // A band that moved or changed size: the control was resized since.
  if (underClock_.isNull() || underClock_.size() != band.size() || underClock_.offset() != band.topLeft() ||
      Updating || !IsInitialized() || (RequestedCoverSong && EnlargedCover.isNull()))
    return false;
  const QString next = ClockText();
  if (next == clockShown_) return true;
  const QPainterPath nextPath = ClockPath(next);
  const QRect changed = ClockChange(nextPath);
  if (changed.isEmpty()) return true;
  // The band is made again apart, with only the characters that reach the change, and only the
  // change is copied in: drawn on the picture under a clip, a character's thin outline would be cut
  // at the clip's edge, which shades the pixels there a little differently. The picture apart has
  // the picture's size, as the rasterizer's outcome may depend on it; only the band's rows of it
  // are ever touched, and it is kept for the next tick.
  QImage& composed = clockScratch_;
  if (composed.size() != Picture().size() || composed.format() != Picture().format())
    composed = QImage(Picture().size(), Picture().format());
  composed.setDevicePixelRatio(Picture().devicePixelRatio());
  {
    QPainter graphics(&composed);
    graphics.setCompositionMode(QPainter::CompositionMode_Source);
    graphics.drawImage(band.topLeft(), underClock_);
    graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
    SetGraphicsOptions(graphics);
    DrawClockText(graphics, next, nextPath, changed);
    graphics.setClipRect(band);  // pictures are laid pixel for pixel: a clip cuts them cleanly
    DrawOverlay(graphics);
  }
  {
    QPainter graphics(&Picture());
    graphics.setCompositionMode(QPainter::CompositionMode_Source);
    graphics.drawImage(changed.topLeft(), composed, changed);
  }
  if (isVisible()) repaint(changed);
  return true;
}
