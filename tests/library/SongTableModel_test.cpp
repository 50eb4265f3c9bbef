// The song table's sort over several columns and its removal of rows: the
// kept collation keys stay with their rows, so later sorts are right without
// making them again.

#include "library/SongTableModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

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
