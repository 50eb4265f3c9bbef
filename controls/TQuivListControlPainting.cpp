// The painting of the list control: the paint every list follows and the
// layers it shares (background and frame, shadow texts, page arrows, the
// overlay with the update screen and the enlarged cover).

#include <QMetaObject>
#include <QPainter>
#include <QThread>
#include <exception>

#include "controls/CoverCache.h"
#include "controls/CoverCacheLock.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListControl.h"
#include "controls/TextDrawingProbe.h"
#include "controls/TextFit.h"
#include "platform/log/Log.h"

namespace {

// The enlarged cover keeps this many pixels of the list area free around it.
constexpr int kEnlargedCoverMargin = 20;

}  // namespace

void TQuivListControl::SetGraphicsQualityOptions(QPainter& graphics) {
  graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
  graphics.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
}

void TQuivListControl::SetGraphicsOptions(QPainter& graphics) {
  graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
  graphics.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
  graphics.setRenderHint(QPainter::TextAntialiasing);
}

void TQuivListControl::SetGraphicsTextOptions(QPainter& graphics) {
  graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
  graphics.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
}

void TQuivListControl::PaintFrame(const RowPainter& drawRows, const RowPainter& drawLast) {
  if (QThread::currentThread() != thread()) {
    // An import thread's update bracket: the picture is made on the GUI thread.
    QMetaObject::invokeMethod(
        this, [this] { Paint(); }, Qt::QueuedConnection);
    return;
  }
  // Whatever asked for this frame may have started a movement: the next tick looks.
  WakePaintTimer();
  if (parentWidget() == nullptr || !initialized_) return;
  const QImage* background = CachedBitmap(TCachedBitmap::Background);
  if (background == nullptr || background->isNull()) return;

  QImage& picture = Picture();
  picture.fill(Qt::transparent);
  {
    QPainter graphics(&picture);
    SetGraphicsOptions(graphics);
    DrawBackGround(graphics);
    if (!Updating && drawRows) drawRows(graphics);
    DrawOverlay(graphics);
    if (drawLast) drawLast(graphics);
  }
  ShowPicture();
}

void TQuivListControl::ShowPicture() {
  // Inside the first paint event the picture is copied right after.
  if (!inPaintEvent_ && isVisible()) repaint();
}

void TQuivListControl::DrawBackGround(QPainter& graphics) {
  PrepareBitmaps();
  for (TCachedBitmap layer : {TCachedBitmap::Background, TCachedBitmap::Frame}) {
    if (const QImage* bitmap = CachedBitmap(layer)) graphics.drawImage(QPoint(0, 0), *bitmap);
  }
}

void TQuivListControl::DrawShadowText(QPainter& graphics, const QString& text, int x, int y, int width,
                                      int height, const QFont& font, const QBrush& brush,
                                      const QFont* shadowFont, const QBrush& shadowBrush, int flags) {
  flags |= Qt::TextSingleLine;
  // One cut for both, so the shadow lies under the same letters; the shadow, drawn further right,
  // must end inside the box too.
  const int room = width - (shadowFont != nullptr ? ShadowOffset : 0);
  const QString shown = TextFit::Elide(text, room, font, graphics.device(), shadowFont);
  const auto draw = [&](const QRectF& box, const QFont& face) {
    graphics.drawText(box, flags, shown);
    if (textProbe_ != nullptr) textProbe_->TextDrawn(text, shown, box, face, graphics.device());
  };
  if (shadowFont != nullptr) {
    graphics.setFont(*shadowFont);
    graphics.setPen(QPen(shadowBrush, 0));
    draw(QRectF(x + ShadowOffset, y + ShadowOffset, width, height), *shadowFont);
  }
  graphics.setFont(font);
  graphics.setPen(QPen(brush, 0));
  draw(QRectF(x, y, width, height), font);
}

void TQuivListControl::DrawTextLines(QPainter& graphics, const QString& text, const QRectF& box,
                                     const QFont& font, const QBrush& brush, int flags) {
  const QString shown = TextFit::Elide(text, box.width(), font, graphics.device());
  graphics.setFont(font);
  graphics.setPen(QPen(brush, 0));
  if (!shown.contains(QLatin1Char('\n'))) flags |= Qt::TextSingleLine;
  graphics.drawText(box, flags, shown);
  if (textProbe_ != nullptr) textProbe_->TextDrawn(text, shown, box, font, graphics.device());
}

void TQuivListControl::DrawPageUpDown(QPainter& graphics, bool moreBelow) {
  const TLibrary* library = tree_->GetCurrentLibrary();
  if (library == nullptr) return;
  const int top = library->ScrollPosition / RowHeight();
  const int w = width();
  const int nrw = GetNormalItemRightWidth();
  const auto drawArrow = [&](TSkinPiece piece, int y) {
    const QImage& arrow = Picture(piece);
    if (arrow.isNull()) return;
    const int arrowWidth = ScaleX(arrow.width());
    const int arrowHeight = ScaleY(arrow.height());
    if (arrowWidth <= 0 || arrowHeight <= 0) return;
    graphics.drawImage(QRect(w - nrw + (nrw - arrowWidth) / 2, y, arrowWidth, arrowHeight), arrow);
  };
  if (top != 0) drawArrow(UpHover ? TSkinPiece::UpOver : TSkinPiece::Up, GetTopItemHeight());
  // Drawn from the top of the bottom band downward.
  if (moreBelow)
    drawArrow(DownHover ? TSkinPiece::DownOver : TSkinPiece::Down, height() - GetBottomItemHeight());
}

int TQuivListControl::EnlargedCoverEdge() const {
  if (width() > height()) return height() - GetTopItemHeight() - GetBottomItemHeight() - kEnlargedCoverMargin;
  return width() - GetNormalItemLeftWidth() - GetNormalItemRightWidth() - kEnlargedCoverMargin;
}

void TQuivListControl::DrawOverlay(QPainter& graphics) {
  const int w = width();
  const int h = height();
  if (Updating) {
    if (CachedBitmap(TCachedBitmap::Frame) != nullptr) {
      const int th = GetTopItemHeight();
      const int tlw = GetTopItemLeftWidth();
      graphics.fillRect(QRect(tlw, th, w - tlw - GetTopItemRightWidth(), h - th - GetBottomItemHeight()),
                        backgroundBrush_);
    }
    const QBrush& shadowBrush = FontBrush(TListFont::CategoryShadowFont);
    DrawShadowText(graphics, updateText_, 0, 0, w, h, DrawingFont(TListFont::CategoryFont),
                   FontBrush(TListFont::CategoryFont), &DrawingFont(TListFont::CategoryShadowFont),
                   shadowBrush, Qt::AlignCenter);
  } else if (RequestedCoverSong && EnlargedCover.isNull()) {
    MakeEnlargedCover();
  }
  if (!EnlargedCover.isNull()) {
    const int edge = EnlargedCoverEdge();
    graphics.drawImage(QPoint((w - edge) / 2, (h - edge) / 2), EnlargedCover);
  }
  if (const QImage* overlay = CachedBitmap(TCachedBitmap::Overlay))
    graphics.drawImage(QPoint(0, 0), *overlay);
}

void TQuivListControl::MakeEnlargedCover() {
  const int edge = EnlargedCoverEdge();
  if (edge <= 0 || CoverHandler == nullptr) return;
  QImage bitmap(edge, edge, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  QPainter surface(&bitmap);
  SetGraphicsQualityOptions(surface);
  // The cover thread waits on this lock: it is held only while the cache
  // draws, and comes free however the drawing ends.
  try {
    CoverCacheLock lock(*CoverHandler);
    EnlargedCover = CoverHandler->DrawCover(RequestedCoverSong, edge, surface, bitmap);
  } catch (const std::exception& error) {
    EnlargedCover = QImage();
    Log::error(
        QStringLiteral("DrawOverlay: Exception caught drawing the enlarged cover - Song=<%1>. Error=%2")
            .arg(RequestedCoverSong->GetFileName(), QString::fromUtf8(error.what())));
  }
}
