// The library browser's letter jump bar: its fonts, layout, drawing and the
// input that reaches it (hover, tap, release, the paint tick).

#include <QCursor>
#include <QPainter>

#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"

namespace {

// Without an up arrow the bar still leaves this much room above it.
constexpr int kNoArrowAllowance = 20;
// Free pixels between the up arrow's room and the first letter, and again below the last one.
// ScaleY is not applied to them.
constexpr int kBarMargin = 5;
const QColor kDimLetter{30, 30, 30, 255};

}  // namespace

void TQuivLibraryControl::SetAZCharacters(const QString& letters) {
  azBar_.SetCharacters(letters);
  RefreshAZBarVisibles();
  PaintUnlessUpdating();
}

void TQuivLibraryControl::RefreshAZBarVisibles() { azBar_.Refresh(Tree().GetCurrentLibrary(), Grouped()); }

// Fonts are converted at the vertical scale in force at this call, so they keep that size until
// the next call. Both font setters come through here, and so does the first paint.
void TQuivLibraryControl::MakeAZBarResources() {
  azDrawFont_ = ConvertTFont(azFont_);
  azHotDrawFont_ = ConvertTFont(azHotFont_);
  azBrush_ = BrushOf(azFont_);
  azHotBrush_ = BrushOf(azHotFont_);
  azDimBrush_ = QBrush(kDimLetter);
}

void TQuivLibraryControl::SetAZFont(const TFontSpec& font) {
  azFont_ = font;
  MakeAZBarResources();
  PaintUnlessUpdating();
}

void TQuivLibraryControl::SetAZHotFont(const TFontSpec& font) {
  azHotFont_ = font;
  MakeAZBarResources();
  PaintUnlessUpdating();
}

void TQuivLibraryControl::paintEvent(QPaintEvent* event) {
  // Has to run before the base class, whose first paint event composes a whole frame, letters
  // included, and then marks the control as initialised. That mark also keeps this from running at
  // later paint events.
  if (!IsInitialized() && parentWidget() != nullptr) MakeAZBarResources();
  TQuivListControl::paintEvent(event);
}

// With a height of 600, no up arrow, a scale of 1 and top and bottom bands of 40, y0 is 20 + 40 +
// 5 = 65 and 600 - 65 - 40 - 5 = 490 pixels are left: ten letters get cells of 49. Without letters
// the cell is 0, which AZBarHover tests before it divides.
TQuivLibraryControl::AZBarLayout TQuivLibraryControl::LetterBarLayout() const {
  AZBarLayout layout;
  layout.width = GetTopItemRightWidth();
  layout.x = width() - layout.width;
  const QImage& up = Picture(TSkinPiece::Up);
  layout.y0 = ScaleY(up.isNull() ? kNoArrowAllowance : up.height()) + GetTopItemHeight() + kBarMargin;
  const qreal barHeight = height() - layout.y0 - GetBottomItemHeight() - kBarMargin;
  layout.cell = azBar_.Count() > 0 ? barHeight / azBar_.Count() : 0;
  return layout;
}

void TQuivLibraryControl::AZBarHover(int x, int y) {
  // Hit-tested on the drawn column, so every letter drawn can be touched.
  const AZBarLayout layout = LetterBarLayout();
  int hover = -1;
  const qreal bottom = layout.y0 + azBar_.Count() * layout.cell;
  if (x >= layout.x && x < width() && y > layout.y0 && y < bottom && layout.cell > 0) {
    // With y0 at 65 and cells of 49, y = 200 gives 135 / 49 = 2.75, so letter 2. The upper bound
    // catches rounding just above the bottom edge.
    hover = std::min(int((y - layout.y0) / layout.cell), azBar_.Count() - 1);
  }
  // Pointer moves within one cell end here, so a frame is composed only when the letter changes.
  if (hover == azBar_.HoverLetter) return;
  azBar_.HoverLetter = hover;
  Paint();
}

void TQuivLibraryControl::AZBarTap() {
  if (azBar_.Tap(Tree(), RowHeight())) Paint();
}

void TQuivLibraryControl::AZBarRelease(bool byTouch) {
  // A lifted mouse button leaves the hover alone, as its pointer is still there; a finger leaves
  // none behind.
  if (!byTouch || azBar_.HoverLetter < 0) return;
  azBar_.HoverLetter = -1;
  Paint();
}

void TQuivLibraryControl::AZBarTick() {
  if (azBar_.HoverLetter >= 0 && !rect().contains(mapFromGlobal(QCursor::pos()))) {
    azBar_.HoverLetter = -1;
    Paint();
  }
  if (azBar_.Tick()) Paint();
}

void TQuivLibraryControl::DrawAZBar(QPainter& graphics) {
  const AZBarLayout layout = LetterBarLayout();
  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
  const qreal c = layout.cell;
  const int cells = azBar_.CellCount();
  for (int i = 0; i < cells; ++i) {
    const QString label = azBar_.CellLabel(i);
    const qreal top = layout.y0 + i * c;
    // Tested before the hover, so a dim cell stays dim under the pointer too.
    if (!azBar_.CellBright(i)) {
      graphics.setFont(azDrawFont_);
      graphics.setPen(QPen(azDimBrush_, 0));
      graphics.drawText(QRectF(layout.x, top, layout.width, c), flags, label);
    } else if (i == azBar_.HoverLetter) {
      graphics.setFont(azHotDrawFont_);
      graphics.setPen(QPen(azHotBrush_, 0));
      // Twice the cell's height but around the same centre: a cell of 49 at 163 gets the box from
      // 138.5 to 236.5, so a larger hot font does not shift the letter.
      graphics.drawText(QRectF(layout.x, top - c / 2, layout.width, 2 * c), flags, label);
    } else {
      graphics.setFont(azDrawFont_);
      graphics.setPen(QPen(azBrush_, 0));
      graphics.drawText(QRectF(layout.x, top, layout.width, c), flags, label);
    }
  }
}
