// The compositor of the list control: the skin pieces composed once, at the
// control's size and scale, into the cached bitmaps every paint lays down.

#include <QPainter>

#include "controls/TQuivListControl.h"
#include "core/DrawingHelpers.h"

namespace {

constexpr QRgb kTitleGlow = qRgba(255, 255, 255, 100);

QImage newBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  return bitmap;
}

// Qt reads an empty source as "the whole picture" and a negative target as a
// mirror: a part with no area draws nothing instead.
void drawPart(QPainter& graphics, const QRectF& target, const QImage& piece, const QRectF& source) {
  if (piece.isNull() || target.width() <= 0 || target.height() <= 0 || source.width() <= 0 ||
      source.height() <= 0) {
    return;
  }
  graphics.drawImage(target, piece, source);
}

void drawPiece(QPainter& graphics, const QRectF& target, const QImage& piece) {
  drawPart(graphics, target, piece, QRectF(piece.rect()));
}

}  // namespace

void TQuivListControl::SetBackgroundImage(const QImage& image) {
  background_ = image;
  // The tick shows a hidden list once it has its background.
  if (!image.isNull()) WakePaintTimer();
  DropCachedBitmap(TCachedBitmap::Background);
  if (image.isNull()) {
    setVisible(false);
    return;
  }
  QImage bitmap = newBitmap(width(), height());
  if (!bitmap.isNull()) {
    QPainter graphics(&bitmap);
    SetGraphicsQualityOptions(graphics);
    // The piece of the design-size background the window shows behind the
    // control when it scales the background by the same factors.
    const float sx = 1.0f / scaleFactorX_;
    const float sy = 1.0f / scaleFactorY_;
    const QRect source(int(float(x()) * sx), int(float(y()) * sy), int(float(width()) * sx),
                       int(float(height()) * sy));
    drawPart(graphics, QRectF(bitmap.rect()), image, QRectF(source));
  }
  StoreComposition(TCachedBitmap::Background, bitmap);
  setVisible(true);
  Paint();
}

void TQuivListControl::StoreComposition(TCachedBitmap which, const QImage& bitmap) {
  cached_[int(which)] = bitmap;
  ++compositions_[int(which)];
}

void TQuivListControl::PrepareBitmaps() {
  if (Updating || !initialized_) return;
  if (!Has(TCachedBitmap::NormalRow) && HasPiece(TSkinPiece::Normal)) ComposeNormalRow();
  if (!Has(TCachedBitmap::Frame) && Has(TCachedBitmap::NormalRow) && HasFramePieces()) ComposeFrame();
  const bool frame = Has(TCachedBitmap::Frame);
  if (!Has(TCachedBitmap::SelectedRow) && frame && HasPiece(TSkinPiece::SelectLeft) &&
      HasPiece(TSkinPiece::SelectRight) && HasPiece(TSkinPiece::Select)) {
    ComposeRow(TCachedBitmap::SelectedRow, TSkinPiece::Select);
  }
  const bool selected = Has(TCachedBitmap::SelectedRow);
  if (!Has(TCachedBitmap::SubRow) && selected && HasPiece(TSkinPiece::SubItemCenter)) {
    ComposeRow(TCachedBitmap::SubRow, TSkinPiece::SubItemCenter);
  }
  if (!Has(TCachedBitmap::SubRowLast) && selected && HasPiece(TSkinPiece::SubItemCenterLast)) {
    ComposeRow(TCachedBitmap::SubRowLast, TSkinPiece::SubItemCenterLast);
  }
  if (!Has(TCachedBitmap::Header) && frame && HasPiece(TSkinPiece::Header)) {
    ComposeRow(TCachedBitmap::Header, TSkinPiece::Header);
  }
  if (!Has(TCachedBitmap::InactiveRow) && frame && HasPiece(TSkinPiece::InActiveLeft) &&
      HasPiece(TSkinPiece::InActiveRight) && HasPiece(TSkinPiece::InActive)) {
    ComposeRow(TCachedBitmap::InactiveRow, TSkinPiece::InActive);
  }
  if (!Has(TCachedBitmap::Overlay) && HasPiece(TSkinPiece::Overlay)) ComposeOverlay();
}

bool TQuivListControl::HasFramePieces() const {
  return HasPiece(TSkinPiece::Normal) && HasPiece(TSkinPiece::Up) && HasPiece(TSkinPiece::Down) &&
         HasPiece(TSkinPiece::BottomLeft) && HasPiece(TSkinPiece::BottomCenter) &&
         HasPiece(TSkinPiece::BottomRight);
}

int TQuivListControl::RowsThatFit() {
  const int th = ScaleY(Picture(TSkinPiece::TopCategoryLeft).height());
  const int bh = ScaleY(Picture(TSkinPiece::BottomLeft).height());
  return std::max(0, height() - th - bh) / RowHeight();
}

// The frame's count holds for the size it was composed at. A selection placed
// after a change of size or skin but before the next paint (a library filed
// before the window's first paint, when the count is still 0) must count the
// rows the next frame will show, or a short list starts scrolled by a row.
int TQuivListControl::GetVisibleRowCount() {
  if (Has(TCachedBitmap::Frame) || !HasFramePieces()) return VisibleRowCount;
  return RowsThatFit();
}

void TQuivListControl::ComposeNormalRow() {
  NormalHeight = Picture(TSkinPiece::Normal).height();
  NormalLeftWidth = Picture(TSkinPiece::NormalLeft).width();
  NormalRightWidth = Picture(TSkinPiece::NormalRight).width();
  ComposeRow(TCachedBitmap::NormalRow, TSkinPiece::Normal);
}

void TQuivListControl::ComposeRow(TCachedBitmap which, TSkinPiece piece) {
  QImage bitmap = newBitmap(width() - GetNormalItemLeftWidth() - GetNormalItemRightWidth(), RowHeight());
  if (!bitmap.isNull()) {
    QPainter graphics(&bitmap);
    SetGraphicsQualityOptions(graphics);
    drawPiece(graphics, QRectF(bitmap.rect()), Picture(piece));
  }
  StoreComposition(which, bitmap);
}

void TQuivListControl::ComposeFrame() {
  const QImage& topLeft = Picture(TSkinPiece::TopCategoryLeft);
  TopHeight = topLeft.height();
  TopLeftWidth = topLeft.width();
  TopRightWidth = Picture(TSkinPiece::TopCategoryRight).width();
  BottomHeight = Picture(TSkinPiece::BottomLeft).height();
  BottomLeftWidth = Picture(TSkinPiece::BottomLeft).width();
  BottomRightWidth = Picture(TSkinPiece::BottomRight).width();

  const int w = width();
  const int h = height();
  const int th = GetTopItemHeight();
  const int tlw = GetTopItemLeftWidth();
  const int trw = GetTopItemRightWidth();
  const int nlw = GetNormalItemLeftWidth();
  const int nrw = GetNormalItemRightWidth();
  const int bh = GetBottomItemHeight();
  const int blw = GetBottomItemLeftWidth();
  const int brw = GetBottomItemRightWidth();
  const int rh = RowHeight();
  const int listHeight = std::max(0, h - th - bh);
  VisibleRowCount = RowsThatFit();

  QImage bitmap = newBitmap(w, h);
  if (!bitmap.isNull()) {
    QPainter graphics(&bitmap);
    SetGraphicsQualityOptions(graphics);
    if (TopHeight > 0) {
      drawPiece(graphics, QRectF(0, 0, tlw, th), topLeft);
      drawPiece(graphics, QRectF(tlw, 0, w - tlw - trw, th), Picture(TSkinPiece::TopCategoryCenter));
      drawPiece(graphics, QRectF(w - trw, 0, trw, th), Picture(TSkinPiece::TopCategoryRight));
    }
    // One end pair more than the whole rows: a partly shown last row has ends too.
    graphics.setClipRect(QRect(0, th, w, listHeight));
    for (int k = 0; k <= VisibleRowCount; ++k) {
      const int rowTop = th + k * rh;
      drawPiece(graphics, QRectF(0, rowTop, nlw, rh), Picture(TSkinPiece::NormalLeft));
      drawPiece(graphics, QRectF(w - nrw, rowTop, nrw, rh), Picture(TSkinPiece::NormalRight));
    }
    graphics.setClipping(false);
    drawPiece(graphics, QRectF(0, h - bh, blw, bh), Picture(TSkinPiece::BottomLeft));
    drawPiece(graphics, QRectF(blw, h - bh, w - blw - brw, bh), Picture(TSkinPiece::BottomCenter));
    drawPiece(graphics, QRectF(w - brw, h - bh, brw, bh), Picture(TSkinPiece::BottomRight));

    const int emSize = ScaleY(28);
    if (TopHeight > 0 && !title_.isEmpty() && title_ != QStringLiteral("0") && emSize > 0) {
      QFont font(QStringLiteral("Arial"));
      font.setBold(true);
      font.setPixelSize(emSize);
      DrawOutlinedText(graphics, title_, FontBrush(TListFont::CategoryShadowFont), ScaleY(7), kTitleGlow,
                       font, Qt::AlignCenter, QRectF(tlw, 0, w - tlw - trw, th));
    }
  }
  StoreComposition(TCachedBitmap::Frame, bitmap);
}

void TQuivListControl::ComposeOverlay() {
  const QImage& overlay = Picture(TSkinPiece::Overlay);
  const int w = width();
  const int th = GetTopItemHeight();
  const int tlw = GetTopItemLeftWidth();
  const int trw = GetTopItemRightWidth();
  const qreal ow = overlay.width();
  const qreal oh = overlay.height();
  QImage bitmap = newBitmap(w, ScaleY(overlay.height()));
  if (!bitmap.isNull()) {
    QPainter graphics(&bitmap);
    SetGraphicsQualityOptions(graphics);
    // The top band lines up with the frame's three top pieces; the rest
    // stretches over the whole width.
    drawPart(graphics, QRectF(0, 0, tlw, th), overlay, QRectF(0, 0, TopLeftWidth, TopHeight));
    drawPart(graphics, QRectF(tlw, 0, w - tlw - trw, th), overlay,
             QRectF(TopLeftWidth, 0, ow - TopLeftWidth - TopRightWidth, TopHeight));
    drawPart(graphics, QRectF(w - trw, 0, trw, th), overlay,
             QRectF(ow - TopRightWidth, 0, TopRightWidth, TopHeight));
    drawPart(graphics, QRectF(0, th, w, ScaleY(overlay.height() - TopHeight)), overlay,
             QRectF(0, TopHeight, ow, oh - TopHeight));
  }
  StoreComposition(TCachedBitmap::Overlay, bitmap);
}
