#pragma once
// The rows of the song search window: the songs a search found, shared with
// the library so no row ever shows a freed song, in the order of the last
// sort. Sorting compares with the locale's collation, case-sensitively; the
// collation keys are made once per row per sort, so a list of 100,000 songs
// sorts in a blink.

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

#include "core/TSong.h"

class PlayCountIndex;

class SongSearchModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    kArtist,
    kAlbum,
    kTitle,
    kGenre,
    kYear,
    kMusicRoot,
    kRating,
    kPopularity,
    kPath,
    kColumnCount
  };

  explicit SongSearchModel(QObject* parent = nullptr);
  ~SongSearchModel() override;

  // Replaces the rows; playCounts (may be null) gives the popularity column and must
  // outlive its use here.
  void SetSongs(QList<TSongPtr> songs, PlayCountIndex* playCounts);
  void Clear();
  const QList<TSongPtr>& Songs() const { return songs_; }
  // The song of a row; null outside the rows.
  TSongPtr SongAt(int row) const;
  // The text a column shows for a song.
  QString Text(const TSong& song, int column) const;

  // Sorts the rows by a column's text, keeping rows that compare equal in their order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QList<TSongPtr> songs_;
  PlayCountIndex* playCounts_ = nullptr;
  QIcon videoIcon_, karaokeIcon_, audioIcon_;
};
