// The painting of the library browser: the sub-library strip, the rows with
// their covers and two text lines, the letter bar, the song-count badge and
// the progress lines of a folder scan.

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <exception>

#include "controls/CoverCache.h"
#include "controls/CoverCacheLock.h"
#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "controls/TextFit.h"
#include "core/DrawingHelpers.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"

namespace {

// Pixels by which a sub row's text starts further right than a main row's; the text width shrinks
// by the same amount, so the right edge stays put.
constexpr int kSubRowIndent = 40;
constexpr int kScanLineHeight = 20;

// The first text line of a row and the second, as the filing mode names them.
struct RowTexts {
  QString first;
  QString second;
};

// Grouped rows put the first sub-item's name on top and the row's own name below; otherwise it is
// the other way round. The text for various artists replaces the sub-item's name only in the
// grouped case. A row without sub-items gives an empty string for that name, and an empty second
// text makes the row a single line.
RowTexts rowTexts(const TQuivListItem& row, bool grouped) {
  const TQuivListSubItem* sub = row.SubItems.Count() > 0 ? row.SubItems.Objects(0) : nullptr;
  const QString subName = sub == nullptr ? QString() : sub->Various ? kVariousArtists : sub->Name;
  if (grouped) return {subName, row.Name};
  return {row.Name, sub == nullptr ? QString() : sub->Name};
}

}  // namespace

// Hands PaintFrame two drawers, one for the page and one for the scan's progress lines. In the
// page the rows come before the page arrows because DrawLibraryItems finds out whether more rows
// follow. The letters and the badge come after the rows and so lie on top of them.
void TQuivLibraryControl::Paint() {
  PaintFrame(
      [this](QPainter& graphics) {
        DrawCategories(graphics);
        TBrowseTree& tree = Tree();
        bool moreBelow = false;
        // DrawLibraryItems uses the current library without a null check, so this condition is its
        // precondition. When it fails, the area between the bands is cleared and the empty text is
        // centred over the whole control.
        if (!tree.GetLibraries().IsEmpty() && tree.GetCurrentLibrary() &&
            tree.GetCurrentLibrary()->Items.Count() > 0 && CachedBitmap(TCachedBitmap::Frame) != nullptr &&
            tree.GetSelectedSubLibrary() != -1) {
          moreBelow = DrawLibraryItems(graphics);
        } else {
          const int th = GetTopItemHeight();
          const int tlw = GetTopItemLeftWidth();
          graphics.fillRect(
              QRect(tlw, th, width() - tlw - GetTopItemRightWidth(), height() - th - GetBottomItemHeight()),
              BackgroundBrush());
          DrawShadowText(graphics, EmptyText(), 0, 0, width(), height(), DrawingFont(TListFont::CategoryFont),
                         FontBrush(TListFont::CategoryFont), &DrawingFont(TListFont::CategoryShadowFont),
                         FontBrush(TListFont::CategoryShadowFont), Qt::AlignCenter);
        }
        DrawPageUpDown(graphics, moreBelow);
        DrawAZBar(graphics);
        DrawSongCountBadge(graphics);
      },
      [this](QPainter& graphics) { DrawScanProgress(graphics); });
}

void TQuivLibraryControl::DrawCategories(QPainter& graphics) {
  TBrowseTree& tree = Tree();
  const int prev = tree.GetPrevVisibleLibrary();
  const int next = tree.GetNextVisibleLibrary();
  const int libraries = tree.GetLibraries().Count();
  // A paint only reads the tree: an index past the end shows the last sub-library.
  const int selected = std::min(tree.GetSelectedSubLibrary(), libraries - 1);
  // Gives an empty name for an index outside the list, such as the -1 of no selection, so the
  // drawing below needs no checks of its own.
  const auto nameOf = [&](int index) {
    return index < 0 || index >= libraries ? QString() : tree.GetLibraries().Objects(index)->Name;
  };
  QString left, centre, right;
  if (selected == -1 || Updating) {
    centre = EmptyText();
  } else {
    centre = nameOf(selected);
  }
  if (!Updating) {
    left = nameOf(prev);
    right = nameOf(next);
  }

  const int w = width();
  const int h = height();
  const int bh = GetBottomItemHeight();
  const int blw = GetBottomItemLeftWidth();
  const int brw = GetBottomItemRightWidth();
  // The band is split into quarters: one for the left name, two for the shown one, one for the
  // right. At a width of 410, q is 100 and the shown name has 100 to 300.
  const int q = (w - 10) / 4;
  const int top = h - bh;
  const QFont& font = DrawingFont(TListFont::CategoryFont);
  const QBrush& brush = FontBrush(TListFont::CategoryFont);
  const QFont* shadow = &DrawingFont(TListFont::CategoryShadowFont);
  const QBrush& shadowBrush = FontBrush(TListFont::CategoryShadowFont);
  const auto draw = [&](const QString& text, const QRect& clip, int x, int width, int align) {
    graphics.setClipRect(clip);
    DrawShadowText(graphics, text, x, top, width, bh, font, brush, shadow, shadowBrush,
                   align | Qt::AlignVCenter);
  };
  // The neighbours' names show as far as the band's end pieces let them, cut there with "…".
  const int rightWidth = std::min(q, w - brw - 3 * q - 4);
  const QString leftShown = TextFit::Elide(left, q - blw - 4 - ShadowOffset, font, graphics.device(), shadow);
  // Measures the name as cut, so that its box can end exactly at q beside the shown name. The 1
  // makes up for the fraction that the conversion to int drops, and the shadow needs its offset as
  // well.
  const int leftWidth =
      int(QFontMetricsF(font, graphics.device()).horizontalAdvance(leftShown)) + 1 + ShadowOffset;
  draw(left, QRect(blw + 4, top, q, bh), q - leftWidth, leftWidth, Qt::AlignRight);
  draw(centre, QRect(q, top, 2 * q, bh), q, 2 * q, Qt::AlignHCenter);
  draw(right, QRect(3 * q, top, w - brw - 3 * q - 4, bh), 3 * q, rightWidth, Qt::AlignLeft);
  // Each name set its own clip; the shade below spans the whole band and would otherwise be cut to
  // the right name's part.
  graphics.setClipping(false);

  // Darkest at both ends, clear in the middle where the shown name stands.
  const QRectF half(blw + 2, top + 2, (w - blw - brw - 4) / 2, bh - 4);
  QLinearGradient shade(half.topLeft(), half.topRight());
  shade.setColorAt(0, QColor(0, 0, 0, 255));
  shade.setColorAt(1, QColor(0, 0, 0, 0));
  shade.setSpread(QGradient::ReflectSpread);
  graphics.fillRect(QRect(blw + 2, top + 2, w - blw - brw - 4, bh - 4), shade);
}

// Draws from the scroll position down and corrects that position on the way. The caller makes sure
// that there is a current library with rows in it.
bool TQuivLibraryControl::DrawLibraryItems(QPainter& graphics) {
  TLibrary* library = Tree().GetCurrentLibrary();
  bool moreBelow = true;
  const int w = width();
  const int h = height();
  const int th = GetTopItemHeight();
  const int bh = GetBottomItemHeight();
  const int nlw = GetNormalItemLeftWidth();
  const int nrw = GetNormalItemRightWidth();
  const int rh = RowHeight();
  const int v = VisibleRowCount;
  const int rows = library->Items.Count();
  const bool covers = ShowCovers();
  const bool subItems = ShowSubItems();
  const bool grouped = Grouped();
  const int coverSize = GetCoverSize();

  graphics.setClipRect(0, th, w, h - th - bh);
  const int horizontal = AlignLeft() ? Qt::AlignLeft : Qt::AlignHCenter;

  int s = library->ScrollPosition;
  // A position left from a longer list or a taller row is pulled back: 50 rows of 60 pixels with 8
  // visible allow at most 42 * 60 = 2520. The result is stored in the library, so later readers
  // work with the position that was drawn.
  if (s < 0) {
    s = 0;
  } else if (rows > v && s > (rows - v) * rh) {
    s = (rows - v) * rh;
  }
  library->ScrollPosition = s;
  // Splits the position into whole rows and a remainder: 150 pixels at a row height of 60 give
  // first = 2 and offset = -30, so row 2 starts 30 pixels above the page and the clip cuts it.
  const int first = s / rh;
  const int offset = first * rh - s;

  const QImage* header = CachedBitmap(TCachedBitmap::Header);
  const QImage* subRow = CachedBitmap(TCachedBitmap::SubRow);
  const QImage* subRowLast = CachedBitmap(TCachedBitmap::SubRowLast);
  const QImage* normal = CachedBitmap(TCachedBitmap::NormalRow);
  const QImage* selected = CachedBitmap(hasFocus() ? TCachedBitmap::SelectedRow : TCachedBitmap::InactiveRow);
  const int expanded = library->ExpandedRow;
  // An open row's sub rows follow it directly in the list: row 3 with 4 sub-items has them at 4 to
  // 7, so 7 is the last. With nothing open, -1 matches no row.
  const int lastSubRow =
      expanded >= 0 && expanded < rows ? expanded + library->Items.Objects(expanded)->SubItems.Count() : -1;

  // Text starts behind the cover column, which is kept free even for rows that turn out to have no
  // cover.
  const int x0 = nlw + 4 + (covers ? coverSize : 0);
  // Names end where the letter bar's column begins, when that column is wider than the row's end.
  const int textRight = azBar_.CellCount() > 0 ? std::min(w - nrw, LetterBarLayout().x) : w - nrw;
  const int textWidth = textRight - x0;
  // Goes beyond the visible count because a scrolled page cuts a row at the top and another at the
  // bottom. Closing the program ends the loop between two rows.
  for (int n = 0; n <= v + 1 && !ApplicationClosing; ++n) {
    const int index = first + n;
    const int y = th + offset + n * rh;
    if (index >= rows) {
      moreBelow = false;
      // The list ended on this page: the rest down to the bottom band is cleared in one go, or the
      // previous frame's rows would remain there.
      graphics.fillRect(QRect(nlw, y, w - nlw - nrw, h - bh - y), BackgroundBrush());
      break;
    }
    try {
      const TQuivListItem* row = library->Items.Objects(index);
      const QImage* background = nullptr;
      // The open row is tested first and gets the header picture. A sub row needs both of its
      // pictures before either is used, and a row whose picture is not ready is drawn without a
      // background.
      if (subItems && index == expanded) {
        background = header;
      } else if (row->IsSubRow) {
        if (subRow && subRowLast) background = index == lastSubRow ? subRowLast : subRow;
      } else {
        background = normal;
      }
      if (background) graphics.drawImage(QPoint(nlw, y), *background);
      // Drawn over the row's background and under its text, so the selection shows on every kind
      // of row.
      if (index == library->SelectedRow && selected) graphics.drawImage(QPoint(nlw, y), *selected);

      const RowTexts texts = rowTexts(*row, grouped);
      // With covers, two texts share the row and meet at its middle: at a height of 60 the first
      // stands at the bottom of 0 to 30 and the second at the top of 30 to 60. A lone text is
      // centred in the full height.
      const bool twoLines = covers && !texts.second.isEmpty();
      const int lineHeight = twoLines ? rh / 2 : rh;
      int vertical = twoLines ? Qt::AlignBottom : Qt::AlignVCenter;
      // A sub row under an open row skips its first text and the cover, which would repeat those
      // of the row above; it shows just the second text, indented.
      if (!(row->IsSubRow && subItems)) {
        const bool open = index == expanded && subItems;
        const TListFont font = open ? TListFont::ExpandedFont : TListFont::Font;
        const TListFont shadow = open ? TListFont::ExpandedShadowFont : TListFont::ShadowFont;
        DrawShadowText(graphics, texts.first, x0, y, textWidth, lineHeight, DrawingFont(font),
                       FontBrush(font), &DrawingFont(shadow), FontBrush(shadow), horizontal | vertical);
        if (covers) {
          DrawRowCover(graphics, *row, y);
          vertical = Qt::AlignTop;
        }
      }
      if (!texts.second.isEmpty() && (row->IsSubRow || covers)) {
        const QFont& font = DrawingFont(TListFont::SubFont);
        const QFont* shadow = &DrawingFont(TListFont::SubShadowFont);
        const QBrush& brush = FontBrush(TListFont::SubFont);
        const QBrush& shadowBrush = FontBrush(TListFont::SubShadowFont);
        if (row->IsSubRow) {
          const int subVertical = twoLines ? Qt::AlignBottom : Qt::AlignVCenter;
          DrawShadowText(graphics, texts.second, x0 + kSubRowIndent, y, textWidth - kSubRowIndent, lineHeight,
                         font, brush, shadow, shadowBrush, horizontal | subVertical);
        } else {
          DrawShadowText(graphics, texts.second, x0, y + rh / 2, textWidth, rh / 2, font, brush, shadow,
                         shadowBrush, horizontal | Qt::AlignTop);
        }
      }
    } catch (const std::exception&) {
      // One bad row must not blank the rest of the page.
    }
  }
  graphics.setClipping(false);
  return moreBelow;
}

// Uses the first song, in list order, whose cover is cached. There are three outcomes: a cover is
// drawn, the songs are not all known yet and go to the walker, or none has a cover and the
// category is looked into.
void TQuivLibraryControl::DrawRowCover(QPainter& graphics, const TQuivListItem& row, int y) {
  if (CoverHandler == nullptr || row.SubItems.Count() == 0) return;
  const TQuivListSubItem* sub = row.SubItems.Objects(0);
  const int size = GetCoverSize();
  bool found = false;
  bool known = true;
  try {
    // Held while the songs are asked and the cover is drawn. It ends with the try block, so
    // CheckCategoryCovers runs without it.
    CoverCacheLock lock(*CoverHandler);
    QImage cover;
    // Only what the cache holds is drawn here: asking a song it has not seen
    // reads the song's tags, and a folder of thousands without a cover would
    // hold up the window. The walker asks the rest and the row is drawn again.
    const auto walked = walkedRows_.constFind(sub->Serial);
    // No entry means that the row was never handed over and false that its walk is still running;
    // in both cases only known covers may be used.
    const bool walkEnded = walked != walkedRows_.cend() && *walked;
    for (const TSongPtr& song : sub->Songs) {
      if (!CoverHandler->GetKnownCover(song, size, cover)) {
        // After its walk the cache may have let a song go meanwhile: asked here, as ever.
        if (!walkEnded) {
          // Stops at the first unknown song even if a later one is known: that one may not be the
          // first cover, and the row would change its picture once the walk ends.
          known = false;
          break;
        }
        cover = CoverHandler->GetCover(song, size);
      }
      if (song->CoverCached) {
        found = true;
        break;
      }
    }
    if (!known) {
      // A walk under way is not asked for twice. Leaving here also keeps a row that is merely
      // unknown from being logged as coverless.
      if (walked == walkedRows_.cend()) WalkRowCovers(*sub);
      return;
    }
    if (!cover.isNull()) {
      const QRect box(GetNormalItemLeftWidth() + 2, y + 2, size, size);
      // A cover that already has the box's size is copied pixel for pixel; the other call scales
      // it on each paint.
      if (cover.size() == box.size()) {
        graphics.drawImage(box.topLeft(), cover);
      } else {
        graphics.drawImage(box, cover);
      }
    }
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error finding first cover: ") + QString::fromUtf8(error.what()));
  }
  // Once per row until the list changes: a paint runs twenty times a second.
  // The row shows its first sub-item's cover, but its category lacks covers
  // only when none of its songs has one.
  if (!found && !coverlessChecked_.contains(row.Name)) {
    // Kept by name, so rows that share a name are looked into once between them.
    coverlessChecked_.insert(row.Name);
    CheckCategoryCovers(row, sub);
  }
}

void TQuivLibraryControl::DrawSongCountBadge(QPainter& graphics) {
  if (!IsInitialized() || Updating || LibraryScanMode != 0) return;
  const TLibrary* library = Tree().GetCurrentLibrary();
  const QString text =
      SongCountText() + QStringLiteral(": ") + QString::number(library ? library->SongCount : 0);
  const QFont& font = DrawingFont(TListFont::CountFont);
  const QFontMetricsF metrics(font);
  const int tw = int(metrics.horizontalAdvance(text));
  const int th = int(metrics.height());
  // Sits directly on the bottom band, its right edge 5 pixels before the right end piece. At a
  // width of 800, a piece of 40 and a text of 90, the box runs from 655 to 755.
  const QRect box(width() - GetBottomItemRightWidth() - 5 - (tw + 10), height() - GetBottomItemHeight() - th,
                  tw + 10, th);
  DrawRoundRect(graphics, QBrush(QColor(0, 0, 0, 200)), 1, box, qRgba(0, 0, 0, 250), 4);
  DrawTextLines(graphics, text, box, font, FontBrush(TListFont::CountFont), Qt::AlignCenter);
}

// Needs a running update, a folder scan and at least one counted song. Initialisation matters too,
// because the lines borrow the letter bar's font and brush, which are made just before the first
// frame.
void TQuivLibraryControl::DrawScanProgress(QPainter& graphics) {
  const TBrowseTree& tree = Tree();
  if (!Updating || LibraryScanMode == 0 || !IsInitialized() || tree.UpdateCount <= 0) return;
  const int x = GetTopItemLeftWidth() + 10;
  const int lineWidth = width() - GetTopItemLeftWidth() - GetTopItemRightWidth() - 20;
  // Six tenths down the control: at a height of 600 the four lines start at 360, 380, 400 and 420.
  const int y = height() * 6 / 10;
  const QString lines[] = {tree.UpdateArtist, tree.UpdateAlbum, tree.UpdateTitle,
                           QString::number(tree.UpdateCount)};
  for (int i = 0; i < 4; ++i) {
    // A name that scanned in with a line break stays on its line.
    const QString line = QString(lines[i]).replace(QLatin1Char('\n'), QLatin1Char(' '));
    DrawTextLines(graphics, line, QRect(x, y + i * kScanLineHeight, lineWidth, kScanLineHeight), azDrawFont_,
                  azBrush_, Qt::AlignLeft | Qt::AlignVCenter);
  }
}
