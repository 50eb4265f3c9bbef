#include "core/SongTextSearch.h"

#include <gtest/gtest.h>

#include <QList>
#include <utility>
#include <vector>

#include "core/SongSearchRoom.h"
#include "core/TagTextNeedle.h"
#include "core/ThreadShares.h"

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

// Room made ahead for as many songs as the library holds, fewer (the library
// grew since), more (it shrank) or for none; a room outgrown by a second
// Prepare; and a second search after the first took the room: every search
// finds the rows a search without a room finds, and the first takes the room.
TEST(SongTextSearch, ARoomMadeAheadChangesNoRowFoundWhateverItWasMadeFor) {
  const std::vector<QList<TSongPtr>> lists = library();
  std::vector<const QList<TSongPtr>*> listPointers;
  qsizetype songs = 0;
  for (const QList<TSongPtr>& list : lists) {
    listPointers.push_back(&list);
    songs += list.size();
  }
  const TagTextNeedle hit(QStringLiteral("hit")), all(QStringLiteral("o"));
  const QList<TSongPtr> hits = SongTextSearch::Find(listPointers, hit, 1);
  const QList<TSongPtr> everySong = SongTextSearch::Find(listPointers, all, 1);
  ASSERT_EQ(hits.size(), 20);
  ASSERT_EQ(everySong.size(), songs);
  const std::vector<std::vector<qsizetype>> prepared = {
      {songs}, {songs / 3}, {1}, {songs * 5}, {}, {songs / 2, songs}, {songs, songs / 2}};
  for (const std::vector<qsizetype>& sizes : prepared) {
    for (int threads : {0, 1, 2, 3, 16}) {
      SCOPED_TRACE(testing::Message() << sizes.size() << " prepared, first " << (sizes.empty() ? 0 : sizes[0])
                                      << ", " << threads << " threads");
      SongSearchRoom room;
      for (qsizetype size : sizes) room.Prepare(size);
      EXPECT_EQ(SongTextSearch::Find(listPointers, all, threads, &room), everySong);
      EXPECT_TRUE(room.Take().empty()) << "the first search takes the room";
      EXPECT_EQ(SongTextSearch::Find(listPointers, hit, threads, &room), hits) << "a second search";
    }
  }
}

// The room holds lists for the search's shares, each with room for its
// songs; a smaller Prepare keeps a larger room, a larger one replaces it.
TEST(SongTextSearch, TheRoomMadeHoldsTheLargestSearchPreparedFor) {
  const std::vector<std::pair<std::vector<qsizetype>, qsizetype>> cases = {
      {{100000}, 100000}, {{100000, 50}, 100000}, {{50, 100000}, 100000}, {{7}, 7}, {{0}, 0}};
  for (const auto& [sizes, songs] : cases) {
    SCOPED_TRACE(songs);
    SongSearchRoom room;
    for (qsizetype size : sizes) room.Prepare(size);
    const std::vector<QList<TSongPtr>> made = room.Take();
    if (songs == 0) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    const int parts = ThreadShares::CountFor(songs, 0);
    ASSERT_EQ(made.size(), size_t(parts));
    EXPECT_GE(made[0].capacity(), songs);
    for (int part = 1; part < parts; ++part) {
      EXPECT_TRUE(made[size_t(part)].isEmpty());
      EXPECT_GE(made[size_t(part)].capacity(),
                ThreadShares::First(songs, part + 1, parts) - ThreadShares::First(songs, part, parts));
    }
    EXPECT_TRUE(room.Take().empty()) << "taken once";
  }
}
