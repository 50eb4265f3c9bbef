// Work a song table hands to threads of its own: ranks made ahead for the
// rows just shown sort exactly as ranks made at the click would, whatever
// happened to the rows meanwhile; lists of rows let go of are dropped
// off the window thread and nothing of them outlives the dropper.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <numeric>
#include <vector>

#include "library/ColumnRanksAhead.h"
#include "library/SongColumnRanks.h"
#include "library/SongListDropper.h"
#include "library/SongTableModel.h"

namespace {

// Songs with repeated texts, case and accents, so ranks have ties and a collation to follow.
QList<TSongPtr> songs(int count) {
  static const QStringList kWords = {
      QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("\u00c4rger"),
      QStringLiteral("zulu"), QStringLiteral("10"),    QStringLiteral("9"),     QString()};
  QList<TSongPtr> list;
  for (int i = 0; i < count; ++i) {
    const QString title = kWords[(i * 7) % kWords.size()] + QString::number(i % 13);
    list.append(std::make_shared<TSong>(title, kWords[(i * 3) % kWords.size()], QStringLiteral("Album"),
                                        QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("Pop"),
                                        QString::number(1990 + i % 5), QString(), QStringLiteral("Music"),
                                        200, i % 6));
  }
  return list;
}

std::vector<TSong*> order(const SongTableModel& rows) {
  std::vector<TSong*> songs;
  for (const TSongPtr& song : rows.Songs()) songs.push_back(song.get());
  return songs;
}

const int kColumns[] = {SongTableModel::kArtist, SongTableModel::kTitle, SongTableModel::kYear,
                        SongTableModel::kRating, SongTableModel::kPath};

TEST(ColumnRanksAheadTest, TakesTheRanksOfTheColumnLastStartedAndNothingForAnyOther) {
  const QList<TSongPtr> rows = songs(3000);
  const QCollator collator = SongTableModel::SortCollator();
  ColumnRanksAhead ahead;
  for (const int column : kColumns) {
    SCOPED_TRACE(column);
    ahead.Start(rows, SongTableModel::kAlbum, collator);
    ahead.Start(rows, column, collator);
    EXPECT_FALSE(ahead.Take(SongTableModel::kAlbum)) << "replaced by the later start";
    ahead.Start(rows, column, collator);
    const std::optional<std::vector<int>> ranks = ahead.Take(column);
    // Not begun yet when taken is as good as nothing: the caller makes them.
    if (ranks) {
      EXPECT_EQ(*ranks, SongColumnRanks::Of(rows, column, nullptr, collator));
    }
    EXPECT_FALSE(ahead.Take(column)) << "taken once";
    ahead.Start(rows, column, collator);
    ahead.Forget(SongTableModel::kAlbum);
    ahead.Forget();
    EXPECT_FALSE(ahead.Take(column));
  }
}

// The same steps on a table that makes its ranks ahead and on one that makes
// them at the sort: the rows end in the same order.
struct AheadCase {
  const char* name;
  int aheadColumn;
  // Between the rows showing and the sort by the ahead column.
  bool sortByAnother, removeRows, newRows;
};

class RanksAheadSortTest : public ::testing::TestWithParam<AheadCase> {};

TEST_P(RanksAheadSortTest, SortsAsRanksMadeAtTheClick) {
  const AheadCase& step = GetParam();
  SongTableModel ahead(QStringLiteral("Test")), plain(QStringLiteral("Test"));
  const QList<TSongPtr> first = songs(5000), second = songs(4000);
  for (SongTableModel* rows : {&ahead, &plain}) {
    rows->SetSongs(first, nullptr);
    if (rows == &ahead) rows->MakeRanksAhead(step.aheadColumn);
    if (step.sortByAnother) rows->sort(SongTableModel::kYear, Qt::DescendingOrder);
    if (step.removeRows) rows->RemoveRows({0, 1, 2, 700, 4999, 2500, 2501});
    if (step.newRows) rows->SetSongs(second, nullptr);
    rows->sort(step.aheadColumn, Qt::AscendingOrder);
    ASSERT_TRUE(rows->HasSortKeys(step.aheadColumn));
  }
  EXPECT_EQ(order(ahead), order(plain));
  ahead.sort(step.aheadColumn, Qt::DescendingOrder);
  plain.sort(step.aheadColumn, Qt::DescendingOrder);
  EXPECT_EQ(order(ahead), order(plain));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RanksAheadSortTest,
    ::testing::Values(AheadCase{"Straight", SongTableModel::kTitle, false, false, false},
                      AheadCase{"SortedByAnother", SongTableModel::kTitle, true, false, false},
                      AheadCase{"RowsRemoved", SongTableModel::kArtist, false, true, false},
                      AheadCase{"SortedThenRemoved", SongTableModel::kPath, true, true, false},
                      AheadCase{"NewRows", SongTableModel::kTitle, true, false, true},
                      AheadCase{"Popularity", SongTableModel::kPopularity, true, true, false}),
    [](const ::testing::TestParamInfo<AheadCase>& info) { return std::string(info.param.name); });

TEST(SongListDropperTest, DropsListsLongAndShortAndKeepsSongsSharedElsewhere) {
  for (const int count : {0, 10, 5000, 40000}) {
    SCOPED_TRACE(count);
    QList<TSongPtr> list = songs(count);
    std::vector<std::weak_ptr<TSong>> watched;
    for (const TSongPtr& song : list) watched.push_back(song);
    // Every tenth song is still held by someone else.
    std::vector<TSongPtr> kept;
    for (qsizetype i = 0; i < list.size(); i += 10) kept.push_back(list[i]);
    SongListDropper dropper;
    dropper.Drop(list);
    EXPECT_TRUE(list.isEmpty());
    dropper.WaitUntilDropped();
    for (size_t i = 0; i < watched.size(); ++i) {
      ASSERT_EQ(watched[i].expired(), i % 10 != 0) << i;
      if (i % 10 == 0) {
        EXPECT_EQ(watched[i].use_count(), 1);
      }
    }
  }
}

TEST(SongListDropperTest, NothingHandedOverOutlivesTheDropper) {
  std::vector<std::weak_ptr<TSong>> watched;
  {
    SongListDropper dropper;
    for (int round = 0; round < 3; ++round) {
      QList<TSongPtr> list = songs(20000);
      for (const TSongPtr& song : list) watched.push_back(song);
      dropper.Drop(list);
    }
  }
  for (const std::weak_ptr<TSong>& song : watched) ASSERT_TRUE(song.expired());
}

}  // namespace
