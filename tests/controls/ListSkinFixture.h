#pragma once
// A list control skinned with solid-colour pieces, so a picture of it can be
// judged by sampling colours: every piece has its own colour, and the row end
// pieces mark their first line so each row position can be found.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSet>

#include "controls/TQuivListControl.h"

namespace skin {

// Design sizes of the test skin, in the pieces' own pixels.
inline constexpr int kBand = 46;     // top and bottom band height
inline constexpr int kBandEnd = 40;  // width of the band's left and right pieces
inline constexpr int kRowEnd = 20;   // width of the row end pieces
inline constexpr int kRow = 50;      // row height (the control's ItemHeight)
inline constexpr int kArrow = 16;    // page arrows are square

inline const QColor kBackground{0, 0, 160};
inline const QColor kRowBody{128, 128, 128};
inline const QColor kRowLeft{200, 0, 0};
inline const QColor kRowRight{0, 200, 0};
inline const QColor kRowMark{255, 255, 0};
inline const QColor kTopLeft{255, 0, 255};
inline const QColor kTopCenter{0, 255, 255};
inline const QColor kTopRight{255, 128, 0};
inline const QColor kBottomCenter{128, 0, 255};
inline const QColor kBottomRight{64, 64, 0};
inline const QColor kUp{10, 100, 30};
inline const QColor kDown{30, 10, 100};
inline const QColor kUpOver{100, 30, 10};
inline const QColor kDownOver{60, 120, 180};

inline QImage solid(int width, int height, const QColor& colour) {
  QImage piece(width, height, QImage::Format_ARGB32_Premultiplied);
  piece.fill(colour);
  return piece;
}

// A row end: its first line in the mark colour, so consecutive ends can be told apart.
inline QImage rowEnd(const QColor& colour) {
  QImage piece = solid(kRowEnd, kRow, colour);
  for (int x = 0; x < kRowEnd; ++x) piece.setPixelColor(x, 0, kRowMark);
  return piece;
}

// Gives the control every piece but the overlay and those left out. The bottom-left piece is
// transparent, so what the frame's clip keeps out of the bottom band shows.
inline void apply(TQuivListControl& control, const QSet<TSkinPiece>& leftOut = {}) {
  const auto set = [&](TSkinPiece piece, const QImage& picture) {
    if (!leftOut.contains(piece)) control.SetPicture(piece, picture);
  };
  set(TSkinPiece::Normal, solid(600, kRow, kRowBody));
  set(TSkinPiece::NormalLeft, rowEnd(kRowLeft));
  set(TSkinPiece::NormalRight, rowEnd(kRowRight));
  set(TSkinPiece::TopCategoryLeft, solid(kBandEnd, kBand, kTopLeft));
  set(TSkinPiece::TopCategoryCenter, solid(100, kBand, kTopCenter));
  set(TSkinPiece::TopCategoryRight, solid(kBandEnd, kBand, kTopRight));
  set(TSkinPiece::BottomLeft, solid(kBandEnd, kBand, Qt::transparent));
  set(TSkinPiece::BottomCenter, solid(100, kBand, kBottomCenter));
  set(TSkinPiece::BottomRight, solid(kBandEnd, kBand, kBottomRight));
  set(TSkinPiece::Up, solid(kArrow, kArrow, kUp));
  set(TSkinPiece::Down, solid(kArrow, kArrow, kDown));
  set(TSkinPiece::UpOver, solid(kArrow, kArrow, kUpOver));
  set(TSkinPiece::DownOver, solid(kArrow, kArrow, kDownOver));
  for (TSkinPiece piece : {TSkinPiece::Select, TSkinPiece::SelectLeft, TSkinPiece::SelectRight,
                           TSkinPiece::InActive, TSkinPiece::InActiveLeft, TSkinPiece::InActiveRight,
                           TSkinPiece::Header, TSkinPiece::SubItemCenter, TSkinPiece::SubItemCenterLast}) {
    set(piece, solid(600, kRow, QColor(20, 20, 20)));
  }
}

// An overlay whose top band has three parts of their own colours over a
// white rest; it covers what lies under it, so only some tests set it.
inline QImage overlay() {
  QImage picture = solid(2 * kBandEnd + 20, 100, Qt::white);
  for (int y = 0; y < kBand; ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.setPixelColor(x, y,
                            x < kBandEnd        ? QColor(Qt::red)
                            : x < kBandEnd + 20 ? QColor(Qt::green)
                                                : QColor(Qt::blue));
    }
  }
  return picture;
}

}  // namespace skin

// A list that paints as the lists do: its rows from the cached normal row
// bitmap (only once there is a frame), then the page arrows.
class SkinnedListControl : public TQuivListControl {
 public:
  using TQuivListControl::MakeDrawingResources;
  using TQuivListControl::TQuivListControl;

  int CalculateItemHeight() override { return GetItemNoCoverHeight(); }
  void ListChanged() override {}
  void BeginUpdate() override {
    if (UpdateNesting++ == 0) Updating = true;
    Paint();
  }
  void EndUpdate() override {
    if (--UpdateNesting == 0) Updating = false;
    Paint();
  }
  void Paint() override {
    PaintFrame([this](QPainter& graphics) {
      const QImage* row = CachedBitmap(TCachedBitmap::NormalRow);
      if (CachedBitmap(TCachedBitmap::Frame) == nullptr || row == nullptr) return;
      graphics.setClipRect(0, GetTopItemHeight(), width(),
                           height() - GetTopItemHeight() - GetBottomItemHeight());
      for (int i = 0; i <= VisibleRowCount; ++i) {
        graphics.drawImage(QPoint(GetNormalItemLeftWidth(), GetTopItemHeight() + i * RowHeight()), *row);
      }
      graphics.setClipping(false);
      DrawPageUpDown(graphics, moreBelow);
    });
  }

  bool moreBelow = false;
};
