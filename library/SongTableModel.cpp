/*
 * Serves a list of shared songs to Qt's views as a table that can be sorted, ticked and thinned
 * out. Sorting works on ranks, small numbers standing for a column's collation order: RanksOf
 * reuses the kept ones, takes those started by MakeRanksAhead, or makes them on the spot, and
 * SortByColumns turns them into a new row order. Kept ranks, ticks and aheadRowOf_ run parallel to
 * songs_, so whatever moves or removes songs must do the same to them. A parallel list whose size
 * differs from that of songs_ counts as absent.
 */
#include "library/SongTableModel.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

#include "controls/PlayCountIndex.h"
#include "core/ThreadShares.h"
#include "core/Translator.h"
#include "library/SongColumnRanks.h"
#include "platform/memory/MapInPages.h"

namespace {

const QString kNoPlays = QStringLiteral("00000");

}  // namespace

SongTableModel::SongTableModel(QString headerSection, QObject* parent)
    : QAbstractTableModel(parent), headerSection_(std::move(headerSection)) {}

SongTableModel::~SongTableModel() = default;

// Must run between beginResetModel and endResetModel, as both callers do. Ranks kept or being made
// describe the old rows, so they are let go together with them, and the new rows start unticked.
void SongTableModel::ResetRows(QList<TSongPtr> songs, PlayCountIndex* playCounts) {
  ahead_.Forget();
  aheadRowOf_.clear();
  dropper_.Drop(songs_);
  songs_ = std::move(songs);
  playCounts_ = playCounts;
  for (SortRanks& ranks : ranks_) ranks.clear();
  ticks_.assign(checkable_ ? size_t(songs_.size()) : 0, 0);
}

void SongTableModel::SetSongs(QList<TSongPtr> songs, PlayCountIndex* playCounts) {
  beginResetModel();
  ResetRows(std::move(songs), playCounts);
  endResetModel();
}

void SongTableModel::SetSortedSongs(QList<TSongPtr> songs, PlayCountIndex* playCounts, int keyColumn,
                                    SortRanks ranks) {
  beginResetModel();
  ResetRows(std::move(songs), playCounts);
  // Comes after ResetRows, which clears the ranks. Ranks that are not one per row are dropped, and
  // the column's first sort then makes its own.
  if (keyColumn >= 0 && keyColumn < kColumnCount && ranks.size() == size_t(songs_.size()))
    ranks_[keyColumn] = std::move(ranks);
  endResetModel();
}

void SongTableModel::Clear() { SetSongs({}, playCounts_); }

// rowCount adds roomRows_ to the songs, so it must be back at 0 before songs arrive. While it is
// set, data finds no song at these rows and gives empty values.
bool SongTableModel::MakeRowRoom(int rows) {
  if (rows <= 0 || !songs_.isEmpty()) return false;
  beginResetModel();
  roomRows_ = rows;
  endResetModel();
  beginResetModel();
  roomRows_ = 0;
  endResetModel();
  return true;
}

TSongPtr SongTableModel::SongAt(int row) const {
  return row >= 0 && row < songs_.size() ? songs_[row] : nullptr;
}

// Static, with the play counts passed in, so a text can be had without a model. With null counts,
// or no entry for the path, the popularity text is NoPlaysText.
QString SongTableModel::ColumnText(const TSong& song, int column, PlayCountIndex* playCounts) {
  switch (column) {
    case kArtist:
      return song.GetArtist();
    case kAlbum:
      return song.GetAlbum();
    case kTitle:
      return song.GetTitle();
    case kGenre:
      return song.GetGenre();
    case kYear:
      return song.GetShownYear();
    case kMusicRoot:
      return song.GetCategory();
    case kRating:
      return QString::number(song.GetRating());
    case kPopularity: {
      QString count;
      if (playCounts && playCounts->TextOf(song.GetFileName(), count)) return count;
      return NoPlaysText();
    }
    case kPath:
      return song.GetFileName();
    default:
      return QString();
  }
}

const QString& SongTableModel::NoPlaysText() { return kNoPlays; }

// Ranks made ahead and ranks made on the spot both get their collator here, so the two agree on
// the order.
QCollator SongTableModel::SortCollator() {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  return collator;
}

std::vector<int> SongTableModel::SortedOrder(const SortKeys& keys, bool descending) {
  std::vector<int> rows(keys.size());
  std::iota(rows.begin(), rows.end(), 0);
  // Descending swaps the keys rather than reversing the result, so equal rows stay in their order.
  // Keys B, A, B give 1, 0, 2 ascending and 0, 2, 1 descending.
  std::stable_sort(rows.begin(), rows.end(), [&keys, descending](int a, int b) {
    return descending ? keys[b].compare(keys[a]) < 0 : keys[a].compare(keys[b]) < 0;
  });
  return rows;
}

SongTableModel::SortRanks SongTableModel::RanksOf(const SortKeys& keys, const std::vector<int>& ascending) {
  SortRanks ranks(keys.size());
  int rank = 0;
  for (size_t i = 0; i < ascending.size(); ++i) {
    // The rank goes up only where a key differs from the one before it in sorted order. Keys B, A,
    // B with ascending rows 1, 0, 2 give the ranks {1, 0, 1}.
    if (i > 0 && keys[ascending[i - 1]].compare(keys[ascending[i]]) != 0) ++rank;
    ranks[ascending[i]] = rank;
  }
  return ranks;
}

std::vector<int> SongTableModel::OrderOfRanks(const SortRanks& ranks, bool descending) {
  std::vector<int> rows;
  OrderOfRanks(ranks, descending, rows);
  return rows;
}

void SongTableModel::OrderOfRanks(const SortRanks& ranks, bool descending, std::vector<int>& rows) {
  // Ranks are small numbers, at most one a row: the rows are counted into
  // their ranks' places, each rank's rows in their order.
  const int distinct = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
  // Counts are stored one place further on, so that after the running sum each entry holds the
  // first place of its rank. Ranks {1, 0, 1, 0} count to {0, 2, 2} and sum to {0, 2, 4}: rank 0
  // starts at place 0, rank 1 at place 2.
  std::vector<int> firstOfRank(size_t(distinct) + 1, 0);
  for (const int rank : ranks) ++firstOfRank[size_t(descending ? distinct - 1 - rank : rank) + 1];
  std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
  rows.resize(ranks.size());
  for (int row = 0; row < int(ranks.size()); ++row) {
    const int rank = ranks[size_t(row)];
    // Each row takes its rank's next free place, so rows of one rank stay in order. The ranks {1,
    // 0, 1, 0} give rows 1, 3, 0, 2 ascending; descending mirrors the ranks and gives 0, 2, 1, 3.
    rows[size_t(firstOfRank[size_t(descending ? distinct - 1 - rank : rank)]++)] = row;
  }
}

bool SongTableModel::HasSortKeys(int column) const {
  return column >= 0 && column < kColumnCount && !songs_.isEmpty() &&
         ranks_[column].size() == size_t(songs_.size());
}

void SongTableModel::MakeRanksAhead(int column) {
  if (column < 0 || column >= kColumnCount || column == kPopularity || songs_.size() < 2 ||
      HasSortKeys(column))
    return;
  ahead_.Start(songs_, column, SortCollator());
  // At the start each row is its own place in the list handed over. Sorting and removing rows then
  // keep this map in step, so that RanksOf can still match the finished ranks to the rows.
  aheadRowOf_.resize(size_t(songs_.size()));
  std::iota(aheadRowOf_.begin(), aheadRowOf_.end(), 0);
}

// The result is kept in ranks_, so a later sort by the column finds it until the rows are replaced
// or, for the rating, a rating changes.
const SongTableModel::SortRanks& SongTableModel::RanksOf(int column) {
  if (HasSortKeys(column)) return ranks_[column];
  std::optional<SortRanks> ahead = ahead_.Take(column);
  SortRanks& ranks = ranks_[column];
  if (ahead && aheadRowOf_.size() == size_t(songs_.size()) && !ahead->empty()) {
    // Rows removed since leave gaps in the ranks, which sort the same.
    ranks.resize(aheadRowOf_.size());
    // With three rows of ranks 0, 1, 2 and the middle one removed, aheadRowOf_ is {0, 2} and the
    // ranks become {0, 2}. Rank 1 then simply has no rows when the order is counted out.
    for (size_t row = 0; row < ranks.size(); ++row) ranks[row] = (*ahead)[size_t(aheadRowOf_[row])];
  } else {
    ranks = SongColumnRanks::Of(songs_, column, playCounts_, SortCollator());
  }
  return ranks;
}

void SongTableModel::sort(int column, Qt::SortOrder order) { SortByColumns({column}, order); }

// Works in three steps: get the ranks of each column, work out the new order from them, then move
// everything that belongs to a row. The views hear of it only around the last step.
void SongTableModel::SortByColumns(const std::vector<int>& columns, Qt::SortOrder order) {
  if (songs_.size() < 2 || columns.empty()) return;
  for (int column : columns)
    if (column < 0 || column >= kColumnCount) return;
  std::vector<const SortRanks*> ranksByColumn;
  // The pointers stay good because ranks_ is a fixed array and getting one column's ranks leaves
  // the others in place. This also has to precede the gathering of movedRanks, so that ranks made
  // just now move with the rows too.
  for (int column : columns) ranksByColumn.push_back(&RanksOf(column));
  const bool descending = order == Qt::DescendingOrder;
  const qsizetype count = songs_.size();
  const int parts = ThreadShares::CountFor(count, 0);

  // The memory the order and the move fill: fresh memory costs a fault a page
  // and, on some virtual machines, as much again at its first touch, which
  // the shares take on together, each for its part of every buffer, instead
  // of this thread alone as it fills them.
  std::vector<int> rows, newRowOf;
  QList<TSongPtr> sorted;
  // Whatever belongs to a row moves with it: its kept ranks and its tick.
  std::vector<std::pair<SortRanks*, SortRanks>> movedRanks;
  for (SortRanks& ranks : ranks_) {
    if (ranks.size() == size_t(count)) movedRanks.emplace_back(&ranks, SortRanks());
  }
  std::vector<char> movedTicks;
  std::vector<int> movedAheadRowOf;
  // Reserves room without changing the size and returns the memory's start and length in bytes. A
  // list that is not wanted gets length 0, so no share touches it.
  const auto room = [count](auto& items, bool wanted) {
    if (wanted) items.reserve(count);
    return std::pair<void*, size_t>(items.data(), wanted ? size_t(count) * sizeof(*items.data()) : 0);
  };
  std::vector<std::pair<void*, size_t>> fresh = {room(rows, true), room(newRowOf, true), room(sorted, true),
                                                 room(movedTicks, ticks_.size() == size_t(count)),
                                                 room(movedAheadRowOf, aheadRowOf_.size() == size_t(count))};
  for (auto& [ranks, moved] : movedRanks) fresh.push_back(room(moved, true));
  ThreadShares::Run(parts, [&](int part) {
    for (const auto& [begin, bytes] : fresh) {
      // One part ends where the next begins, so together the parts cover each buffer once.
      const size_t first = size_t(ThreadShares::First(qsizetype(bytes), part, parts));
      BringInPages(static_cast<char*>(begin) + first,
                   size_t(ThreadShares::First(qsizetype(bytes), part + 1, parts)) - first);
    }
  });

  if (ranksByColumn.size() == 1) {
    // A single column needs no comparisons: its rows are counted straight into place.
    OrderOfRanks(*ranksByColumn.front(), descending, rows);
  } else {
    rows.resize(songs_.size());
    std::iota(rows.begin(), rows.end(), 0);
    // The first column whose ranks differ decides. With first ranks {0, 1, 0} and second ranks {1,
    // 0, 0} the order is 2, 0, 1 ascending and 1, 0, 2 descending. Rows equal in all columns
    // compare as equal and keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&ranksByColumn, descending](int a, int b) {
      for (const SortRanks* ranks : ranksByColumn) {
        // Ranks are never negative, so the subtraction cannot overflow.
        const int difference = (*ranks)[a] - (*ranks)[b];
        if (difference != 0) return descending ? difference > 0 : difference < 0;
      }
      return false;
    });
  }

  // Has to be sent before any row moves, because views respond by storing their selection as
  // persistent indexes. Those are read back below, once the new rows are in place.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // These sizes fit the room reserved above, so the memory already brought in is the memory used.
  // The lists must have their full size before the threads write to them by position.
  sorted.resize(count);
  newRowOf.resize(size_t(count));
  for (auto& [ranks, moved] : movedRanks) moved.resize(size_t(count));
  if (ticks_.size() == size_t(count)) movedTicks.resize(size_t(count));
  if (aheadRowOf_.size() == size_t(count)) movedAheadRowOf.resize(size_t(count));
  // Ranks being made ahead still read the rows' list: it is copied, not taken apart.
  const bool shared = !songs_.isDetached();
  // Each row is read at its old place, far from the last: shared among the
  // cores, the waits for memory overlap.
  TSongPtr* from = shared ? nullptr : songs_.data();
  const TSongPtr* readOnly = songs_.constData();
  TSongPtr* to = sorted.data();
  // No locks are needed: each part writes its own range of new places, and as rows names each old
  // row once, no two parts move from the same song or write the same newRowOf entry.
  ThreadShares::Run(parts, [&](int part) {
    const qsizetype end = ThreadShares::First(count, part + 1, parts);
    for (qsizetype i = ThreadShares::First(count, part, parts); i < end; ++i) {
      const int row = rows[size_t(i)];
      // Moved, not copied: a song's count is not touched twice for a place change.
      if (from)
        to[i] = std::move(from[row]);
      else
        to[i] = readOnly[row];
      newRowOf[size_t(row)] = int(i);
      for (auto& [ranks, moved] : movedRanks) moved[size_t(i)] = (*ranks)[size_t(row)];
      // Ticks are whole chars; in a vector<bool> neighbouring ticks would share a byte, and parts
      // writing side by side would disturb each other.
      if (!movedTicks.empty()) movedTicks[size_t(i)] = ticks_[size_t(row)];
      if (!movedAheadRowOf.empty()) movedAheadRowOf[size_t(i)] = aheadRowOf_[size_t(row)];
    }
  });
  // Swapped even when nothing was moved: a map that did not match the rows is thereby emptied.
  aheadRowOf_.swap(movedAheadRowOf);
  songs_ = std::move(sorted);
  for (auto& [ranks, moved] : movedRanks) ranks->swap(moved);
  if (!movedTicks.empty()) ticks_.swap(movedTicks);
  // The selection follows its songs.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) after.append(this->index(newRowOf[index.row()], index.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SongTableModel::RemoveRows(QList<int> rows) {
  // Sorted downwards and freed of duplicates, 2, 5, 4, 5 becomes 5, 4, 2 and goes as two runs:
  // rows 4 to 5, then row 2.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // From the bottom up, a run of neighbouring rows at a time, so each run's
  // rows keep their numbers until it goes.
  for (int i = 0; i < rows.size();) {
    const int last = rows[i];
    int first = last;
    while (++i < rows.size() && rows[i] == first - 1) --first;
    // A run reaching outside the table is skipped as a whole.
    if (first < 0 || last >= songs_.size()) continue;
    beginRemoveRows(QModelIndex(), first, last);
    const int count = last - first + 1;
    // The parallel lists are cut before the songs, because the size checks compare them with the
    // number of songs before the removal.
    for (SortRanks& ranks : ranks_) {
      if (ranks.size() == size_t(songs_.size())) ranks.erase(ranks.begin() + first, ranks.begin() + last + 1);
    }
    if (ticks_.size() == size_t(songs_.size()))
      ticks_.erase(ticks_.begin() + first, ticks_.begin() + last + 1);
    if (aheadRowOf_.size() == size_t(songs_.size()))
      aheadRowOf_.erase(aheadRowOf_.begin() + first, aheadRowOf_.begin() + last + 1);
    songs_.remove(first, count);
    endRemoveRows();
  }
}

// The row stays where it is until the next sort. All ranks of the rating column go, since one new
// rating can shift the ranks of other rows.
void SongTableModel::RatingChanged(int row) {
  if (row < 0 || row >= songs_.size()) return;
  ranks_[kRating].clear();
  // Ranks made ahead for the rating column may be of the old rating.
  ahead_.Forget(kRating);
  emit dataChanged(index(row, kRating), index(row, kRating), {Qt::DisplayRole});
}

// A reset, because the flags and the check state of the whole first column change. Ticks are
// cleared in both directions.
void SongTableModel::SetCheckable(bool checkable) {
  beginResetModel();
  checkable_ = checkable;
  ticks_.assign(checkable_ ? size_t(songs_.size()) : 0, 0);
  endResetModel();
}

// While the table is not checkable ticks_ is empty, so the size test answers false for each row.
bool SongTableModel::IsTicked(int row) const {
  return row >= 0 && size_t(row) < ticks_.size() && ticks_[row];
}

// The range is cut to the existing rows: in a table of three, -2 to 10 becomes 0 to 2. Without
// rows or tick boxes last becomes -1, and it returns without a signal.
void SongTableModel::SetTicked(int first, int last, bool ticked) {
  first = std::max(first, 0);
  last = std::min(last, int(ticks_.size()) - 1);
  if (first > last) return;
  std::fill(ticks_.begin() + first, ticks_.begin() + last + 1, char(ticked));
  emit dataChanged(index(first, kArtist), index(last, kArtist), {Qt::CheckStateRole});
}

void SongTableModel::ClearTicks() { SetTicked(0, int(ticks_.size()) - 1, false); }

QList<int> SongTableModel::TickedRows() const {
  QList<int> rows;
  for (size_t row = 0; row < ticks_.size(); ++row)
    if (ticks_[row]) rows.append(int(row));
  return rows;
}

int SongTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(songs_.size()) + roomRows_;
}

int SongTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant SongTableModel::data(const QModelIndex& index, int role) const {
  const TSongPtr song = SongAt(index.row());
  if (!song) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Text(*song, index.column());
    // An empty value, unlike Unchecked, makes the view draw no box at all.
    case Qt::CheckStateRole:
      if (!checkable_ || index.column() != kArtist) return {};
      return IsTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
      if (index.column() != kArtist) return {};
      return icons_.For(*song);
    case Qt::TextAlignmentRole:
      if (index.column() == kRating) return int(Qt::AlignCenter);
      if (index.column() == kPopularity) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

bool SongTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !checkable_ || index.column() != kArtist || !index.isValid())
    return false;
  // Only a full check ticks the row; any other state clears it. SetTicked tells the views.
  SetTicked(index.row(), index.row(), value.toInt() == Qt::Checked);
  return true;
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  // Must follow the order of Column, as the section number picks the title.
  static const char* const kHeaders[kColumnCount] = {"Artist",     "Album",  "Title",      "Genre", "Year",
                                                     "Music Root", "Rating", "Popularity", "Path"};
  if (section < 0 || section >= kColumnCount) return {};
  return Translate(headerSection_, QString::fromLatin1(kHeaders[section]));
}

Qt::ItemFlags SongTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Without this flag Qt's item delegate ignores clicks on the box and never calls setData.
  if (checkable_ && index.column() == kArtist) flags |= Qt::ItemIsUserCheckable;
  return flags;
}
