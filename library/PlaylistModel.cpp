/*
 * Keeps the playlist's rows in one list and shows them to Qt views as a flat table. Append, Clear
 * and RemoveTicked change the list between Qt's begin and end calls, keep totalSeconds_ equal to
 * the sum of the rows' seconds, and emit TotalChanged once the views know of the change. Ticks are
 * stored in the rows, and setData passes a click in a view on to SetTicked, so both ways send the
 * same signal.
 */
#include "library/PlaylistModel.h"

#include "core/Translator.h"

PlaylistModel::PlaylistModel(QObject* parent) : QAbstractTableModel(parent) {}

int PlaylistModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children here; a row count for them would make the
  // table look like a tree.
  return parent.isValid() ? 0 : int(rows_.size());
}

int PlaylistModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PlaylistModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const Row& row = rows_.at(index.row());
  if (role == Qt::CheckStateRole)
    return index.column() == Number ? QVariant(row.ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
  if (role == Qt::DecorationRole)
    return index.column() == Number ? QVariant(icons_.For(*row.song)) : QVariant();
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Number:
      return QString::number(index.row() + 1) + QLatin1Char('.');
    case Artist:
      return row.song->GetArtist();
    case Album:
      return row.song->GetAlbum();
    case Title:
      return row.song->GetTitle();
    case Genre:
      return row.song->GetGenre();
    case Duration:
      return DurationText(row.seconds);
    default:
      return {};
  }
}

bool PlaylistModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Number || index.row() >= rows_.size())
    return false;
  // The value is a Qt::CheckState number: only Checked ticks the row, any other value clears it.
  SetTicked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags PlaylistModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return index.column() == Number ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const captions[ColumnCount] = {"#", "Artist", "Album", "Title", "Genre", "Duration"};
  if (section < 0 || section >= ColumnCount) return {};
  return Translate(QStringLiteral("PlaylistManagerForm"), QString::fromLatin1(captions[section]));
}

// The song must not be null, since data reads its fields without a check.
void PlaylistModel::Append(const TSongPtr& song, int seconds) {
  // First and last are both the old size, as one row is added at the end: with three rows the new
  // one gets index 3 and is shown as "4.".
  beginInsertRows({}, int(rows_.size()), int(rows_.size()));
  rows_.append(Row{song, seconds, false});
  totalSeconds_ += seconds;
  endInsertRows();
  emit TotalChanged(totalSeconds_);
}

void PlaylistModel::Clear() {
  beginResetModel();
  rows_.clear();
  totalSeconds_ = 0;
  endResetModel();
  emit TotalChanged(totalSeconds_);
}

bool PlaylistModel::Contains(const TSong* song) const {
  for (const Row& row : rows_)
    if (row.song.get() == song) return true;
  return false;
}

QList<TSongPtr> PlaylistModel::Songs() const {
  QList<TSongPtr> songs;
  songs.reserve(rows_.size());
  for (const Row& row : rows_) songs << row.song;
  return songs;
}

void PlaylistModel::SetTicked(int row, bool ticked) {
  // A tick that is already as asked sends no signal, so views are not told of a change that did
  // not happen.
  if (row < 0 || row >= rows_.size() || rows_[row].ticked == ticked) return;
  rows_[row].ticked = ticked;
  const QModelIndex box = index(row, Number);
  emit dataChanged(box, box, {Qt::CheckStateRole});
}

void PlaylistModel::RemoveTicked() {
  bool removed = false;
  // Goes from the last row to the first, so that a removal never shifts a row still to be looked
  // at: with rows 1 and 3 ticked, 3 goes first and 1 keeps its index.
  for (int row = int(rows_.size()) - 1; row >= 0; --row) {
    if (!rows_[row].ticked) continue;
    beginRemoveRows({}, row, row);
    totalSeconds_ -= rows_[row].seconds;
    rows_.removeAt(row);
    endRemoveRows();
    removed = true;
  }
  if (!removed) return;
  // The numbers follow the positions.
  if (!rows_.isEmpty()) emit dataChanged(index(0, Number), index(int(rows_.size()) - 1, Number), {Qt::DisplayRole});
  emit TotalChanged(totalSeconds_);
}

void PlaylistModel::Swap(int first, int second) {
  if (first < 0 || second < 0 || first >= rows_.size() || second >= rows_.size() || first == second) return;
  rows_.swapItemsAt(first, second);
  // dataChanged takes its top row first, whichever way round the caller named the two. The rows
  // between them are reported as well, though they did not change.
  const int top = std::min(first, second), bottom = std::max(first, second);
  emit dataChanged(index(top, 0), index(bottom, ColumnCount - 1));
}

QString PlaylistModel::DurationText(int seconds) {
  // Minutes run on past an hour: 125 seconds give "02:05", 3725 give "62:05".
  return QString::asprintf("%2.2d:%2.2d", seconds / 60, seconds % 60);
}

QString PlaylistModel::TotalText(int seconds) {
  // 3725 seconds are 1 hour and a rest of 125, which gives "01:02:05".
  const int hours = seconds / 3600;
  const int rest = seconds % 3600;
  return QString::asprintf("%2.2d:%2.2d:%2.2d", hours, rest / 60, rest % 60);
}
