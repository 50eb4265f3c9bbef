/*
 * Sets the column widths of a table view from the font's measure of a sample of the model's texts.
 * Artist, album, title and path grow from a minimum to their widest sampled text, while the
 * columns between title and path get constant widths.
 */
#include "library/SongTableColumns.h"

#include <QFontMetrics>
#include <QTableView>
#include <algorithm>
#include <iterator>

#include "library/SongTableModel.h"

namespace {

constexpr int kMinTextWidth = 250;
constexpr int kFixedWidths[] = {100, 60, 110, 80, 100};  // Genre .. Popularity
constexpr int kFirstRows = 200;
constexpr int kSpreadRows = 300;
constexpr int kCellPadding = 16;

}  // namespace

namespace SongTableColumns {

void Fit(QTableView* view, const SongTableModel& rows, int minPathWidth, int iconRoom, Sample sample) {
  const QFontMetrics metrics(view->font());
  const int count = sample == Sample::FirstRows ? std::min(rows.rowCount(), kFirstRows) : rows.rowCount();
  // A list of 100,000 rows gives step 333 and 301 measured rows; below 600 rows the step is 1 and
  // each row is measured.
  const int step = sample == Sample::FirstRows ? 1 : std::max(1, count / kSpreadRows);
  // A column is as wide as the widest of its measured texts, at least its minimum.
  const auto fit = [&](int column, int minimum, int extra) {
    // An empty table measures nothing and keeps the minimum.
    int width = minimum;
    for (int row = 0; row < count; row += step)
      width = std::max(width,
                       metrics.horizontalAdvance(rows.Text(*rows.SongAt(row), column)) + kCellPadding + extra);
    view->setColumnWidth(column, width);
  };
  fit(SongTableModel::kArtist, kMinTextWidth, iconRoom);
  fit(SongTableModel::kAlbum, kMinTextWidth, 0);
  fit(SongTableModel::kTitle, kMinTextWidth, 0);
  // Relies on Genre to Popularity being neighbours in Column, in the order of kFixedWidths.
  for (int i = 0; i < int(std::size(kFixedWidths)); ++i)
    view->setColumnWidth(SongTableModel::kGenre + i, kFixedWidths[i]);
  fit(SongTableModel::kPath, minPathWidth, 0);
}

}  // namespace SongTableColumns
