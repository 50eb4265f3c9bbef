#pragma once
// The rows of the playlist manager's playlist view: each row holds its song
// and the seconds it was counted with, so taking a row out subtracts exactly
// what adding it added. Each row has a check box; the view ticks the boxes of
// the rows it selects, and a box clicked by itself toggles alone.

#include <QAbstractTableModel>
#include <QList>

#include "core/TSong.h"
#include "library/SongKindIcons.h"

class PlaylistModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Number, Artist, Album, Title, Genre, Duration, ColumnCount };

  struct Row {
    TSongPtr song;
    int seconds = 0;
    bool ticked = false;
  };

  explicit PlaylistModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void Append(const TSongPtr& song, int seconds);
  void Clear();
  // Whether a row holds this very song object (another object with the same file name is another song).
  bool Contains(const TSong* song) const;
  const Row& RowAt(int row) const { return rows_.at(row); }
  int Count() const { return int(rows_.size()); }
  QList<TSongPtr> Songs() const;
  int TotalSeconds() const { return totalSeconds_; }

  void SetTicked(int row, bool ticked);
  // Takes out every ticked row, subtracting the seconds each was counted with.
  void RemoveTicked();
  // The two rows change places with everything they hold.
  void Swap(int first, int second);

  // "%2.2d:%2.2d" of minutes and seconds.
  static QString DurationText(int seconds);
  // "%2.2d:%2.2d:%2.2d" of hours, minutes and seconds.
  static QString TotalText(int seconds);

 signals:
  void TotalChanged(int totalSeconds);

 private:
  QList<Row> rows_;
  int totalSeconds_ = 0;
  SongKindIcons icons_;
};
