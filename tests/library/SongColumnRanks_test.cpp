// The ranks a column sort orders rows by: the same order as the collator's
// sort keys (equal keys sharing a rank), whichever locale and however many
// threads share the rows; and the table's sort by them keeps rows of equal
// texts in their order either way.

#include "library/SongColumnRanks.h"

#include <gtest/gtest.h>

#include <QCollatorSortKey>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <numeric>

#include "controls/PlayCountIndex.h"
#include "library/SongTableModel.h"

namespace {

TSongPtr song(const QString& title, int i) {
  return std::make_shared<TSong>(title, QStringLiteral("Artist"), QStringLiteral("Album"),
                                 QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("Pop"),
                                 QStringLiteral("2001"), QString(), QStringLiteral("Music"), 200, 3);
}

// Ties, case, accents, a text that begins another, texts alike past their
// first sixteen bytes, a character beyond the first 65,536, a control character.
const QStringList kTitles = {
    QStringLiteral("b"),
    QStringLiteral("B"),
    QStringLiteral("a"),
    QStringLiteral("A"),
    QString(),
    QStringLiteral("\u00e4rger"),
    QStringLiteral("arger"),
    QStringLiteral("Zebra"),
    QStringLiteral("zebra"),
    QStringLiteral("The Sound Of Silence, part B"),
    QStringLiteral("The Sound Of Silence, part A"),
    QStringLiteral("The Sound Of Silence"),
    QStringLiteral("b"),
    QStringLiteral("\U0001F600 smile"),
    QStringLiteral("\uFB01 ligature"),
    QStringLiteral("x\u0001y"),
    QStringLiteral("10 songs"),
    QStringLiteral("9 songs"),
    QStringLiteral("The Sound Of Silence, part A"),
    QStringLiteral("e\u0301t\u00e9"),
    QStringLiteral("\u00e9t\u00e9"),
};

QList<TSongPtr> songsOf(const QStringList& titles) {
  QList<TSongPtr> songs;
  for (int i = 0; i < titles.size(); ++i) songs.append(song(titles[i], i));
  return songs;
}

// What the ranks must sort like: each row's key, against every distinct key.
std::vector<int> ranksByKeys(const QList<TSongPtr>& songs) {
  const QCollator collator = SongTableModel::SortCollator();
  std::vector<QCollatorSortKey> keys;
  for (const TSongPtr& s : songs) keys.push_back(collator.sortKey(s->GetTitle()));
  std::vector<int> ranks;
  for (const QCollatorSortKey& key : keys) {
    std::vector<const QCollatorSortKey*> below;
    for (const QCollatorSortKey& other : keys) {
      if (other.compare(key) >= 0) continue;
      if (std::none_of(below.begin(), below.end(),
                       [&](const QCollatorSortKey* b) { return b->compare(other) == 0; }))
        below.push_back(&other);
    }
    ranks.push_back(int(below.size()));
  }
  return ranks;
}

struct LocaleCase {
  const char* name;
  QLocale locale;
  int threads;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class SongColumnRanksTest : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override { QLocale::setDefault(GetParam().locale); }
  void TearDown() override { QLocale::setDefault(localeBefore_); }

 private:
  const QLocale localeBefore_;
};

TEST_P(SongColumnRanksTest, RanksSortAsTheCollatorsKeysWithEqualTextsSharingOne) {
  const QList<TSongPtr> songs = songsOf(kTitles);
  const std::vector<int> ranks = SongColumnRanks::Of(songs, SongTableModel::kTitle, nullptr,
                                                     SongTableModel::SortCollator(), GetParam().threads);
  EXPECT_EQ(ranks, ranksByKeys(songs));
  // Longer than any share's first round of merging, in shares of unequal size.
  QStringList many;
  for (int i = 0; i < 1000; ++i) many.append(kTitles[(i * 7) % kTitles.size()] + QString::number(i % 13));
  const QList<TSongPtr> more = songsOf(many);
  EXPECT_EQ(SongColumnRanks::Of(more, SongTableModel::kTitle, nullptr, SongTableModel::SortCollator(),
                                GetParam().threads),
            ranksByKeys(more));
}

TEST_P(SongColumnRanksTest, ASortKeepsRowsOfEqualTextsInTheirOrderBothWays) {
  SongTableModel rows(QStringLiteral("Test"));
  const QList<TSongPtr> songs = songsOf(kTitles);
  rows.SetSongs(songs, nullptr);
  const std::vector<int> ranks = ranksByKeys(songs);
  for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder}) {
    SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
    // The rows as they stand, stably sorted by their keys' ranks.
    std::vector<int> expected(size_t(rows.rowCount()));
    std::iota(expected.begin(), expected.end(), 0);
    const auto rankOf = [&](int row) { return ranks[size_t(songs.indexOf(rows.SongAt(row)))]; };
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
      return order == Qt::AscendingOrder ? rankOf(a) < rankOf(b) : rankOf(a) > rankOf(b);
    });
    QList<TSongPtr> expectedSongs;
    for (int row : expected) expectedSongs.append(rows.SongAt(row));
    rows.sort(SongTableModel::kTitle, order);
    EXPECT_EQ(rows.Songs(), expectedSongs);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SongColumnRanksTest,
    testing::Values(LocaleCase{"C_OneThread", QLocale::c(), 1}, LocaleCase{"C_ThreeThreads", QLocale::c(), 3},
                    LocaleCase{"English_OneThread", QLocale(QLocale::English, QLocale::UnitedStates), 1},
                    LocaleCase{"German_ThreeThreads", QLocale(QLocale::German, QLocale::Germany), 3}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// Columns whose songs' stored texts are read in place (C locale) rank as the
// texts the column shows; unusual texts stand in the column ranked, the rest
// of each song plain.
struct StoredColumnCase {
  const char* name;
  int column;
};

void PrintTo(const StoredColumnCase& c, std::ostream* os) { *os << c.name; }

class SongColumnRanksStoredTextTest : public testing::TestWithParam<StoredColumnCase> {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(localeBefore_); }

 private:
  const QLocale localeBefore_;
};

TEST_P(SongColumnRanksStoredTextTest, RanksSortAsTheShownTextsBytes) {
  const int column = GetParam().column;
  QStringList texts = kTitles;
  texts << QStringLiteral("﻿with a byte order mark") << QStringLiteral("lone Ø00 surrogate")
        << QStringLiteral("ärger");
  QList<TSongPtr> songs;
  for (int i = 0; i < texts.size(); ++i) {
    const QString& text = texts[i];
    const auto in = [&](int c, const QString& plain) { return c == column ? text : plain; };
    songs.append(std::make_shared<TSong>(in(SongTableModel::kTitle, QStringLiteral("Title")),
                                         in(SongTableModel::kArtist, QStringLiteral("Artist")),
                                         in(SongTableModel::kAlbum, QStringLiteral("Album")),
                                         column == SongTableModel::kPath
                                             ? QStringLiteral("/m/") + text + QStringLiteral("/%1.mp3").arg(i)
                                             : QStringLiteral("/m/%1.mp3").arg(i),
                                         in(SongTableModel::kGenre, QStringLiteral("Pop")),
                                         QStringLiteral("2001"), QString(), QStringLiteral("Music"), 200, 3));
  }
  // The shown texts' UTF-8, compared as bytes: the C locale's sort keys.
  std::vector<QByteArray> shown;
  for (const TSongPtr& s : songs) shown.push_back(SongTableModel::ColumnText(*s, column, nullptr).toUtf8());
  std::vector<QByteArray> distinct = shown;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<int> expected;
  for (const QByteArray& bytes : shown)
    expected.push_back(int(std::lower_bound(distinct.begin(), distinct.end(), bytes) - distinct.begin()));
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(SongColumnRanks::Of(songs, column, nullptr, SongTableModel::SortCollator(), threads), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, SongColumnRanksStoredTextTest,
                         testing::Values(StoredColumnCase{"Artist", SongTableModel::kArtist},
                                         StoredColumnCase{"Album", SongTableModel::kAlbum},
                                         StoredColumnCase{"Title", SongTableModel::kTitle},
                                         StoredColumnCase{"Genre", SongTableModel::kGenre},
                                         StoredColumnCase{"Path", SongTableModel::kPath}),
                         [](const testing::TestParamInfo<StoredColumnCase>& info) {
                           return std::string(info.param.name);
                         });

// The popularity column's texts come from the play counts.
TEST(SongColumnRanks, ThePopularityColumnRanksThePlayCountTexts) {
  const QList<TSongPtr> songs = songsOf({"a", "b", "c", "d"});
  PlayCountIndex::List counts;
  counts.AddObject(QStringLiteral("/m/0.mp3"), QStringLiteral("00012"));
  counts.AddObject(QStringLiteral("/m/2.mp3"), QStringLiteral("00003"));
  PlayCountIndex index;
  index.SetList(&counts);
  EXPECT_EQ(
      SongColumnRanks::Of(songs, SongTableModel::kPopularity, &index, SongTableModel::SortCollator(), 3),
      (std::vector<int>{2, 0, 1, 0}));
}

// The popularity column ranks the texts its rows showed when each row's path
// was looked up in the list on its own: the first entry of the path, case
// counting, "00000" for none; rows of equal counts keep their order, and a
// list re-sorted or grown since the index was made is followed.
struct PopularityCase {
  const char* name;
  QLocale locale;
  int threads;
};

void PrintTo(const PopularityCase& c, std::ostream* os) { *os << c.name; }

class SongColumnRanksPopularityTest : public testing::TestWithParam<PopularityCase> {
 protected:
  void SetUp() override { QLocale::setDefault(GetParam().locale); }
  void TearDown() override { QLocale::setDefault(localeBefore_); }

 private:
  const QLocale localeBefore_;
};

TSongPtr songAt(const QString& path) {
  return std::make_shared<TSong>(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"), path,
                                 QStringLiteral("Pop"), QStringLiteral("2001"), QString(), QStringLiteral("Music"),
                                 200, 3);
}

// The text a row shows, found by walking the list from its front.
QString walkedCount(const PlayCountIndex::List& list, const TSong& song) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Strings(i) == song.GetFileName()) return list.Objects(i);
  }
  return QStringLiteral("00000");
}

// Ranks by the collator's keys of the texts, equal keys sharing one.
std::vector<int> ranksOfShown(const QStringList& texts) {
  const QCollator collator = SongTableModel::SortCollator();
  std::vector<QCollatorSortKey> keys;
  for (const QString& text : texts) keys.push_back(collator.sortKey(text));
  std::vector<int> ranks;
  for (const QCollatorSortKey& key : keys) {
    std::vector<const QCollatorSortKey*> below;
    for (const QCollatorSortKey& other : keys) {
      if (other.compare(key) < 0 && std::none_of(below.begin(), below.end(), [&](const QCollatorSortKey* b) {
            return b->compare(other) == 0;
          }))
        below.push_back(&other);
    }
    ranks.push_back(int(below.size()));
  }
  return ranks;
}

TEST_P(SongColumnRanksPopularityTest, RanksAsEachRowsPathLookedUpAlone) {
  struct Listed {
    const char* path;
    const char* count;
  };
  const Listed listed[] = {
      {"/m/0.mp3", "00012"},       {"/m/2.mp3", "00003"},     {"/m/3.mp3", "00012"},
      {"/m/A.mp3", "00007"},       {"/m/dup.mp3", "00001"},   {"/m/dup.mp3", "00009"},
      {"/m/\u00e4rger.mp3", "00004"}, {"/m/bom.mp3", "00005"}, {"/m/x.mp3", "x"},
      {"/m/\U0001F600.mp3", "00002"}, {"", "00006"},
  };
  PlayCountIndex::List counts;
  for (const Listed& entry : listed) counts.AddObject(QString::fromUtf8(entry.path), QString::fromUtf8(entry.count));
  // Unlisted, a case apart from a listed one, listed twice, outside ASCII, a
  // leading byte order mark, an unreadable count, equal counts.
  QStringList paths = {"/m/0.mp3",  "/m/1.mp3",         "/m/2.mp3",
                       "/m/3.mp3",  "/m/a.mp3",         "/m/A.mp3",
                       "/m/dup.mp3", QStringLiteral("/m/\u00e4rger.mp3"), QStringLiteral("\uFEFF/m/bom.mp3"),
                       "/m/x.mp3",  QStringLiteral("/m/\U0001F600.mp3"), "/m/0.mp3"};
  // Past a few groups and chunks of rows, in shares of unequal size.
  for (int i = 0; i < 1000; ++i) {
    paths.append(QStringLiteral("/many/%1.mp3").arg(i));
    if (i % 3 != 0) counts.AddObject(paths.last(), QStringLiteral("%1").arg(i % 7, 5, 10, QChar('0')));
  }
  QList<TSongPtr> songs;
  for (const QString& path : paths) songs.append(songAt(path));
  PlayCountIndex index;
  index.SetList(&counts);

  const auto expectRanksAsWalked = [&](const char* when) {
    SCOPED_TRACE(when);
    QStringList shown;
    for (const TSongPtr& s : songs) shown.append(walkedCount(counts, *s));
    const std::vector<int> expected = ranksOfShown(shown);
    EXPECT_EQ(SongColumnRanks::Of(songs, SongTableModel::kPopularity, &index, SongTableModel::SortCollator(),
                                  GetParam().threads),
              expected);
    // The rows' shown texts agree, and a sort orders the rows stably by the ranks both ways.
    SongTableModel rows(QStringLiteral("Test"));
    rows.SetSongs(songs, &index);
    for (int row = 0; row < 12; ++row)
      EXPECT_EQ(rows.index(row, SongTableModel::kPopularity).data().toString(), shown[row]) << row;
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      std::vector<int> byRank(size_t(songs.size()));
      std::iota(byRank.begin(), byRank.end(), 0);
      std::stable_sort(byRank.begin(), byRank.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? expected[size_t(a)] < expected[size_t(b)]
                                           : expected[size_t(a)] > expected[size_t(b)];
      });
      QList<TSongPtr> sorted;
      for (const int row : byRank) sorted.append(songs[row]);
      rows.SetSongs(songs, &index);
      rows.sort(SongTableModel::kPopularity, order);
      EXPECT_EQ(rows.Songs(), sorted) << (order == Qt::AscendingOrder ? "ascending" : "descending");
    }
  };
  expectRanksAsWalked("as listed");
  // Played since: counts change in place and the list is ordered anew, with no word to the index.
  counts.SetObject(1, QStringLiteral("00013"));
  counts.Exchange(0, 1);
  counts.Exchange(4, counts.Count() - 1);
  counts.Exchange(5, 6);
  expectRanksAsWalked("re-sorted");
  counts.AddObject(QStringLiteral("/m/1.mp3"), QStringLiteral("00008"));
  expectRanksAsWalked("grown");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SongColumnRanksPopularityTest,
    testing::Values(PopularityCase{"C_OneThread", QLocale::c(), 1}, PopularityCase{"C_ThreeThreads", QLocale::c(), 3},
                    PopularityCase{"German_ThreeThreads", QLocale(QLocale::German, QLocale::Germany), 3}),
    [](const testing::TestParamInfo<PopularityCase>& info) { return std::string(info.param.name); });

}  // namespace
