/*
 * Checks that SongListRelease::Release empties a list of shared songs and gives up its references,
 * whatever the thread count tried. Each test takes weak pointers to the songs before the release,
 * since the list is empty afterwards, and then counts how many songs still live. Weak pointers
 * keep no song alive, so that count reflects the other holders alone.
 */
#include "core/SongListRelease.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QList<TSongPtr> songs(int count) {
  QList<TSongPtr> list;
  for (int i = 0; i < count; ++i)
    list << std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), QStringLiteral("Band"),
                                    QStringLiteral("Record"), QStringLiteral("/m/%1.mp3").arg(i),
                                    QStringLiteral("Rock"), QStringLiteral("1999"), QStringLiteral("1"),
                                    QStringLiteral("Music"), 0, 0);
  return list;
}

std::vector<std::weak_ptr<TSong>> watched(const QList<TSongPtr>& list) {
  return std::vector<std::weak_ptr<TSong>>(list.begin(), list.end());
}

int alive(const std::vector<std::weak_ptr<TSong>>& songs) {
  int count = 0;
  for (const std::weak_ptr<TSong>& song : songs) count += song.expired() ? 0 : 1;
  return count;
}

}  // namespace

TEST(SongListRelease, LetsGoOfEverySongHoweverManyThreadsShare) {
  // 37 songs do not divide evenly among 2, 3 or 8 threads, 40 threads outnumber the songs, and 0
  // must still release the list.
  for (int threads : {0, 1, 2, 3, 8, 40}) {
    QList<TSongPtr> list = songs(37);
    const auto watch = watched(list);
    SongListRelease::Release(list, threads);
    EXPECT_TRUE(list.isEmpty()) << threads;
    EXPECT_EQ(alive(watch), 0) << threads;
  }
}

TEST(SongListRelease, AListSharedWithAnotherKeepsItsSongsThere) {
  QList<TSongPtr> list = songs(20);
  const QList<TSongPtr> copy = list;  // shares the items, not only the songs
  const QList<TSongPtr> oneHeld{list.at(5)};
  QList<TSongPtr> other = songs(20);
  // The song replaced here dies at once, so the watch is taken afterwards. Once both lists are
  // released, only this shared song remains of the 20 watched, held by copy.
  other[3] = list.at(7);
  const auto watch = watched(other);
  SongListRelease::Release(list, 4);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(copy.size(), 20);
  for (const TSongPtr& song : copy) EXPECT_TRUE(song);
  SongListRelease::Release(other, 4);
  // Songs another holder keeps stay; the rest go.
  EXPECT_EQ(alive(watch), 1);
  EXPECT_EQ(oneHeld.at(0)->GetTitle(), QStringLiteral("Song 5"));
}
