#include "library/PlaylistModel.h"

PlaylistModel::PlaylistModel(QObject* parent) : QAbstractTableModel(parent) {}

int PlaylistModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int PlaylistModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PlaylistModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size() || role != Qt::DisplayRole) return {};
  const Row& row = rows_.at(index.row());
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

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const captions[ColumnCount] = {"#", "Artist", "Album", "Title", "Genre", "Duration"};
  if (section < 0 || section >= ColumnCount) return {};
  return QString::fromLatin1(captions[section]);
}

void PlaylistModel::Append(const TSongPtr& song, int seconds) {
  beginInsertRows({}, int(rows_.size()), int(rows_.size()));
  rows_.append(Row{song, seconds});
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

QString PlaylistModel::DurationText(int seconds) {
  return QString::asprintf("%2.2d:%2.2d", seconds / 60, seconds % 60);
}

QString PlaylistModel::TotalText(int seconds) {
  const int hours = seconds / 3600;
  const int rest = seconds % 3600;
  return QString::asprintf("%2.2d:%2.2d:%2.2d", hours, rest / 60, rest % 60);
}
