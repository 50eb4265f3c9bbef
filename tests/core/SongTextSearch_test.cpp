#include "core/SongTextSearch.h"

#include <gtest/gtest.h>

#include <QList>
#include <vector>

#include "core/TagTextNeedle.h"

namespace {

TSongPtr songTitled(const QString& title) {
  return std::make_shared<TSong>(title, QStringLiteral("Band"), QStringLiteral("Record"),
                                 QStringLiteral("/m/x.mp3"), QStringLiteral("Rock"), QStringLiteral("1999"),
                                 QStringLiteral("1"), QStringLiteral("Music"), 0, 0);
}

// Lists of uneven sizes, empty ones among them, where every third song's title holds "hit".
std::vector<QList<TSongPtr>> library() {
  std::vector<QList<TSongPtr>> lists;
  int number = 0;
  for (int size : {0, 7, 1, 0, 13, 2, 0, 0, 5, 31, 1}) {
    QList<TSongPtr> songs;
    for (int i = 0; i < size; ++i, ++number)
      songs << songTitled(number % 3 == 0 ? QStringLiteral("Hit %1").arg(number)
                                          : QStringLiteral("Song %1").arg(number));
    lists.push_back(songs);
  }
  return lists;
}

}  // namespace

TEST(SongTextSearch, FindsTheSameSongsInLibraryOrderHoweverManyThreadsShare) {
  const std::vector<QList<TSongPtr>> lists = library();
  std::vector<const QList<TSongPtr>*> listPointers;
  for (const QList<TSongPtr>& songs : lists) listPointers.push_back(&songs);
  const TagTextNeedle needle(QStringLiteral("HIT"));
  QList<TSongPtr> expected;
  for (const QList<TSongPtr>& songs : lists)
    for (const TSongPtr& song : songs)
      if (song->GetTitle().contains(QStringLiteral("hit"), Qt::CaseInsensitive)) expected << song;
  ASSERT_EQ(expected.size(), 20);
  // More threads than songs share them one a song; 0 picks a count itself.
  for (int threads : {0, 1, 2, 3, 4, 7, 16, 59, 200}) {
    EXPECT_EQ(SongTextSearch::Find(listPointers, needle, threads), expected) << threads << " threads";
  }
}

TEST(SongTextSearch, NoListsOrNoMatchFindNothing) {
  const TagTextNeedle needle(QStringLiteral("x"));
  EXPECT_TRUE(SongTextSearch::Find({}, needle, 4).isEmpty());
  const QList<TSongPtr> empty, songs{songTitled(QStringLiteral("Alpha")), songTitled(QStringLiteral("Beta"))};
  EXPECT_TRUE(
      SongTextSearch::Find({&empty, &songs, &empty}, TagTextNeedle(QStringLiteral("gamma")), 2).isEmpty());
}
