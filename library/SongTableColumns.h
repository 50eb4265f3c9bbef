#pragma once
// The column widths of a song table: artist, album and title as wide as the
// widest of their texts, at least 250 pixels; genre, year, root, rating and
// popularity fixed; the path as wide as its texts. A few hundred rows are
// measured, never all 100,000 of a library.

class QTableView;
class SongTableModel;

namespace SongTableColumns {

// Which rows are measured: those a screen shows first and then some (a search's
// best matches), or rows spread over the whole list (a library).
enum class Sample { FirstRows, Spread };

// iconRoom: what the first column needs beside its text (the kind picture, a tick box).
void Fit(QTableView* view, const SongTableModel& rows, int minPathWidth, int iconRoom, Sample sample);

}  // namespace SongTableColumns
