#pragma once
// The rows of a song table (the song search window, the playlist manager's
// library and search views): songs shared with the library so no row ever
// shows a freed song, in the order of the last sort. Sorting compares the
// shown texts with the locale's collation, case-sensitively; a column's
// collation keys are made once per list of songs and kept, so sorting again
// by a column already sorted costs only the comparisons.

#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QList>
#include <array>
#include <vector>

#include "core/TSong.h"
#include "library/ColumnRanksAhead.h"
#include "library/SongKindIcons.h"
#include "library/SongListDropper.h"

class PlayCountIndex;

class SongTableModel : public QAbstractTableModel {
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
  using SortKeys = std::vector<QCollatorSortKey>;
  // A row's place in a column's order, rows equal in the column sharing one: sorts
  // as the collation keys do, in 4 bytes a row instead of a key's hundred.
  using SortRanks = std::vector<int>;

  // headerSection: the language file's section the column titles are translated in.
  explicit SongTableModel(QString headerSection, QObject* parent = nullptr);
  ~SongTableModel() override;

  // Replaces the rows; playCounts (may be null) gives the popularity column and must
  // outlive its use here.
  void SetSongs(QList<TSongPtr> songs, PlayCountIndex* playCounts);
  // Replaces the rows with songs already sorted by keyColumn, whose ranks
  // (one per row, in row order) come along so that column never makes its keys again.
  void SetSortedSongs(QList<TSongPtr> songs, PlayCountIndex* playCounts, int keyColumn, SortRanks ranks);
  void Clear();
  // Has the views make their per-row items for this many rows now, while no
  // rows show: a table's row header keeps an item for every row and keeps
  // their memory once made, and at a million rows making it fresh costs the
  // first rows shown tens of milliseconds. Two resets, to that many rows
  // showing nothing and back to none; nothing is painted between them.
  // False (nothing done) while rows show.
  bool MakeRowRoom(int rows);
  const QList<TSongPtr>& Songs() const { return songs_; }
  // The song of a row; null outside the rows.
  TSongPtr SongAt(int row) const;
  // The text a column shows for a song.
  QString Text(const TSong& song, int column) const { return ColumnText(song, column, playCounts_); }
  static QString ColumnText(const TSong& song, int column, PlayCountIndex* playCounts);
  // The popularity column's text for a song with no play count.
  static const QString& NoPlaysText();

  // The collation every sort compares with: the default locale's, case-sensitive.
  static QCollator SortCollator();
  // The rows in sorted order for their keys, rows that compare equal kept in their order.
  static std::vector<int> SortedOrder(const SortKeys& keys, bool descending);
  // The ranks of keys, given the rows in ascending order of them (as SortedOrder gives).
  static SortRanks RanksOf(const SortKeys& keys, const std::vector<int>& ascending);
  // The rows in sorted order for ranks (from 0 up, one per row), rows of one rank kept in their order.
  static std::vector<int> OrderOfRanks(const SortRanks& ranks, bool descending);

  // Sorts the rows by a column's text, keeping rows that compare equal in their order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // Sorts by the first column's text, rows equal in it by the next column's
  // and so on; the order applies to the whole comparison. Rows equal in all
  // keep their order.
  void SortByColumns(const std::vector<int>& columns, Qt::SortOrder order);
  // Takes the rows out (any order, each once); the kept rows keep their keys and ticks.
  void RemoveRows(QList<int> rows);
  // The song of the row had its rating changed: the row shows it and the
  // rating column's keys are made anew at its next sort.
  void RatingChanged(int row);
  // Whether a column's ranks are kept for the rows shown.
  bool HasSortKeys(int column) const;
  // Starts making a column's ranks for the rows shown on a thread of their
  // own, so its first sort only applies them. Not for the popularity column,
  // whose play counts belong to this thread.
  void MakeRanksAhead(int column);

  // Tick boxes in the first column (the playlist manager's views); off by default.
  void SetCheckable(bool checkable);
  bool IsTicked(int row) const;
  // Ticks or clears the rows first..last.
  void SetTicked(int first, int last, bool ticked);
  void ClearTicks();
  // The ticked rows, top to bottom.
  QList<int> TickedRows() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void ResetRows(QList<TSongPtr> songs, PlayCountIndex* playCounts);
  const SortRanks& RanksOf(int column);
  // OrderOfRanks into rows, which may come with room made.
  static void OrderOfRanks(const SortRanks& ranks, bool descending, std::vector<int>& rows);

  QString headerSection_;
  QList<TSongPtr> songs_;
  // Rows that show nothing, while MakeRowRoom's first reset is seen.
  int roomRows_ = 0;
  PlayCountIndex* playCounts_ = nullptr;
  // Per column: empty, or one rank per row in row order.
  std::array<SortRanks, kColumnCount> ranks_;
  ColumnRanksAhead ahead_;
  // While ranks are made ahead: per row, its place in the rows they were started for.
  std::vector<int> aheadRowOf_;
  // Rows let go of: their songs' shares are dropped off this thread.
  SongListDropper dropper_;
  // One per row while checkable.
  std::vector<char> ticks_;
  bool checkable_ = false;
  SongKindIcons icons_;
};
