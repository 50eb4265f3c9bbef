// The song table's sort over several columns and its removal of rows: the
// kept collation keys stay with their rows, so later sorts are right without
// making them again.

#include "library/SongTableModel.h"

#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStringList>
#include <algorithm>

#include "library/playlistmanager/TInitPlayListManagerThread.h"

namespace {

TSongPtr song(const QString& artist, const QString& title, const QString& album, const QString& year) {
  return std::make_shared<TSong>(title, artist, album, "/m/" + artist + title + album, QStringLiteral("Pop"),
                                 year, QString(), QStringLiteral("Music"), 200, 3);
}

QStringList shown(const SongTableModel& rows) {
  QStringList names;
  for (const TSongPtr& s : rows.Songs())
    names.append(s->GetArtist() + "/" + s->GetTitle() + "/" + s->GetAlbum());
  return names;
}

const std::vector<int> kYearThenNames = {SongTableModel::kYear, SongTableModel::kArtist,
                                         SongTableModel::kTitle, SongTableModel::kAlbum};

TEST(SongTableModelTest, SortByColumnsBreaksTiesByTheNextColumnsAndTheOrderTurnsTheWholeComparison) {
  SongTableModel rows(QStringLiteral("Test"));
  rows.SetSongs({song("Bo", "A", "X", "2001"), song("Al", "B", "Y", "2000"), song("Al", "B", "X", "2000"),
                 song("Al", "A", "Z", "2000")},
                nullptr);
  rows.SortByColumns(kYearThenNames, Qt::AscendingOrder);
  EXPECT_EQ(shown(rows), (QStringList{"Al/A/Z", "Al/B/X", "Al/B/Y", "Bo/A/X"}));
  rows.SortByColumns(kYearThenNames, Qt::DescendingOrder);
  EXPECT_EQ(shown(rows), (QStringList{"Bo/A/X", "Al/B/Y", "Al/B/X", "Al/A/Z"}));
  // One column alone keeps rows equal in it in their order, as sort() always did.
  rows.sort(SongTableModel::kYear, Qt::AscendingOrder);
  EXPECT_EQ(shown(rows), (QStringList{"Al/B/Y", "Al/B/X", "Al/A/Z", "Bo/A/X"}));
}

TEST(SongTableModelTest, RemovedRowsTakeTheirKeysAlongAndTheRestSortRightWithTheKeptOnes) {
  SongTableModel rows(QStringLiteral("Test"));
  rows.SetSongs({song("E", "t", "a", "2000"), song("D", "t", "a", "2000"), song("C", "t", "a", "2000"),
                 song("B", "t", "a", "2000"), song("A", "t", "a", "2000")},
                nullptr);
  rows.sort(SongTableModel::kArtist, Qt::AscendingOrder);
  ASSERT_EQ(shown(rows), (QStringList{"A/t/a", "B/t/a", "C/t/a", "D/t/a", "E/t/a"}));
  QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
  // Unordered, repeated and two runs: B..C and E.
  rows.RemoveRows({4, 1, 2, 1});
  EXPECT_EQ(shown(rows), (QStringList{"A/t/a", "D/t/a"}));
  EXPECT_EQ(removed.count(), 2);
  EXPECT_TRUE(rows.HasSortKeys(SongTableModel::kArtist)) << "the kept rows' keys stay";
  rows.sort(SongTableModel::kArtist, Qt::DescendingOrder);
  EXPECT_EQ(shown(rows), (QStringList{"D/t/a", "A/t/a"}));
}

}  // namespace

namespace {

// A fill hands its rows sorted either way with ranks that sort them as the
// keys would: equal texts share a rank, and sorting the handed rows again by
// the same column (either way) gives the order a sort from scratch gives.
TEST(SongTableModelTest, AFillsRanksSortLikeTheKeysInBothDirections) {
  const std::vector<TSongPtr> songs = {song("b", "1", "x", "2001"), song("a", "2", "x", "2001"),
                                       song("b", "3", "x", "2001"), song("C", "4", "x", "2001"),
                                       song("a", "5", "x", "2001")};
  for (const bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "filled descending" : "filled ascending");
    TInitPlayListManagerThread fill(songs, SongTableModel::kArtist, descending);
    fill.start();
    ASSERT_TRUE(fill.wait(10000));
    ASSERT_TRUE(fill.IsComplete());
    const QList<TSongPtr> sorted = fill.TakeSortedSongs();
    const SongTableModel::SortRanks ranks = fill.TakeSortRanks();
    ASSERT_EQ(ranks.size(), size_t(sorted.size()));
    for (int i = 1; i < sorted.size(); ++i) {
      const bool same = sorted[i - 1]->GetArtist() == sorted[i]->GetArtist();
      EXPECT_EQ(ranks[i - 1] == ranks[i], same) << i;
    }
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      SongTableModel handed(QStringLiteral("Test"));
      handed.SetSortedSongs(sorted, nullptr, SongTableModel::kArtist, ranks);
      ASSERT_TRUE(handed.HasSortKeys(SongTableModel::kArtist));
      SongTableModel fresh(QStringLiteral("Test"));
      fresh.SetSongs(sorted, nullptr);
      handed.sort(SongTableModel::kArtist, order);
      fresh.sort(SongTableModel::kArtist, order);
      EXPECT_EQ(shown(handed), shown(fresh));
    }
  }
}

}  // namespace

namespace {

// Row i of a numbered table: its title is unique and out of row order, its
// artist shared with every 97th row; the numbers are zero-filled so every
// locale's collation orders them as their bytes do.
TSongPtr numberedSong(int i, int count) {
  return std::make_shared<TSong>(QStringLiteral("T %1").arg(qint64(i) * 7919 % count, 6, 10, QChar('0')),
                                 QStringLiteral("A %1").arg(i % 97, 3, 10, QChar('0')), QStringLiteral("x"),
                                 QStringLiteral("/m/%1").arg(i), QStringLiteral("Pop"),
                                 QStringLiteral("2001"), QString(), QStringLiteral("Music"), 200, 3);
}

int numberOf(const TSong& song) { return song.GetFileName().mid(3).toInt(); }

// A sort moves whatever belongs to a row with its song, on one thread or
// shared among several (a table large enough): its tick, the ranks kept for
// another column (the third sort uses the title's, made at the first), and
// the selection.
TEST(SongTableModelTest, ASortMovesEachRowsTickKeptRanksAndSelectionWithItsSong) {
  for (const int count : {7, 70000}) {
    SCOPED_TRACE(count);
    QList<TSongPtr> songs;
    for (int i = 0; i < count; ++i) songs.append(numberedSong(i, count));
    SongTableModel rows(QStringLiteral("Test"));
    rows.SetCheckable(true);
    rows.SetSongs(songs, nullptr);
    for (int i = 0; i < count; i += 5) rows.SetTicked(i, i, true);
    const int chosen = count / 3;
    const QPersistentModelIndex selected(rows.index(chosen, SongTableModel::kTitle));

    QList<TSongPtr> expected = songs;
    const auto byTitle = [](const TSongPtr& a, const TSongPtr& b) { return a->GetTitle() < b->GetTitle(); };
    const auto byArtist = [](const TSongPtr& a, const TSongPtr& b) {
      return a->GetArtist() < b->GetArtist();
    };
    const struct {
      int column;
      Qt::SortOrder order;
    } steps[] = {{SongTableModel::kTitle, Qt::AscendingOrder},
                 {SongTableModel::kArtist, Qt::AscendingOrder},
                 {SongTableModel::kTitle, Qt::DescendingOrder}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.column);
      rows.sort(step.column, step.order);
      if (step.column == SongTableModel::kArtist)
        std::stable_sort(expected.begin(), expected.end(), byArtist);
      else if (step.order == Qt::AscendingOrder)
        std::stable_sort(expected.begin(), expected.end(), byTitle);
      else
        std::stable_sort(expected.rbegin(), expected.rend(), byTitle);
      ASSERT_EQ(rows.Songs(), expected);
      for (int row = 0; row < count; ++row)
        ASSERT_EQ(rows.IsTicked(row), numberOf(*rows.SongAt(row)) % 5 == 0) << row;
      ASSERT_TRUE(selected.isValid());
      EXPECT_EQ(numberOf(*rows.SongAt(selected.row())), chosen);
    }
    EXPECT_TRUE(rows.HasSortKeys(SongTableModel::kTitle));
  }
}

}  // namespace
