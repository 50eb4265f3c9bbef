// The duplicates search over generated song lists: which songs it finds, in
// which order, how it counts, and that its thread always ends in the state
// the window waits for.

#include "library/DuplicateSearch.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/log/Log.h"

namespace {

// Songs named by their path, so equal artists and titles stay apart.
TSongPtr song(const QString& artist, const QString& title, const QString& path,
              const QString& album = QStringLiteral("Album"), int duration = 200) {
  // The title goes before the artist here, the reverse of this helper's own order. Both are
  // strings, so a swap would still compile.
  return std::make_shared<TSong>(title, artist, album, path, QStringLiteral("Pop"), QStringLiteral("1999"),
                                 QString(), QStringLiteral("Music"), duration, 3);
}

QStringList pathsOf(const QList<TSongPtr>& songs) {
  QStringList paths;
  for (const TSongPtr& s : songs) paths.append(s->GetFileName());
  return paths;
}

// One case of the table. The paths in found stand in the exact order Find must return them, so a
// change of order fails as well as a wrong set.
struct Library {
  const char* name;
  std::vector<TSongPtr> songs;
  QStringList found;
};

TEST(DuplicateSearchTest, FindsGroupsByArtistAndTitleCaseAsideInTheOrderOfTheirFirstMember) {
  const Library cases[] = {
      {"case apart", {song("Zefra", "Harbour", "/m/1"), song("ZEFRA", "harbour", "/m/2")}, {"/m/2", "/m/1"}},
      {"near misses",
       {song("Zefra", "Harbour", "/m/1"), song("Zefra", "Harbour (Live)", "/m/2"),
        song("Lamps", "Harbour", "/m/3")},
       {}},
      {"artist and title kept apart", {song("ab", "c", "/m/1"), song("a", "bc", "/m/2")}, {}},
      {"later members first, then the first",
       {song("A", "T", "/m/A1"), song("A", "T", "/m/A2"), song("A", "T", "/m/A3")},
       {"/m/A2", "/m/A3", "/m/A1"}},
      {"album, path and length play no part",
       {song("A", "T", "/x/1.mp3", "One", 100), song("A", "T", "/y/2.flac", "Two", 300)},
       {"/y/2.flac", "/x/1.mp3"}},
      {"groups interleaved",
       {song("X", "x", "/m/X1"), song("Y", "y", "/m/Y1"), song("X", "x", "/m/X2"), song("S", "s", "/m/S"),
        song("Y", "y", "/m/Y2"), song("X", "x", "/m/X3")},
       {"/m/X2", "/m/X3", "/m/X1", "/m/Y2", "/m/Y1"}},
      {"beyond ASCII", {song("Ærø", "Ö", "/m/1"), song("æRØ", "ö", "/m/2")}, {"/m/2", "/m/1"}},
      {"empty library", {}, {}},
  };
  // In "groups interleaved" the X group leads because X1 is the first song of the list. It comes
  // out as X2, X3, X1, then Y2, Y1, while S has no partner and is left out.
  for (const Library& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at -1 shows that Find sets the count itself: for the empty library it must become
    // 0.
    std::atomic<int> handled{-1};
    EXPECT_EQ(pathsOf(DuplicateSearch::Find(c.songs, handled)), c.found);
    // Songs without a partner count too: "near misses" finds nothing and still has 3 handled.
    EXPECT_EQ(handled.load(), int(c.songs.size()));
  }
}

TEST(DuplicateSearchTest, OneSongIsNoDuplicateOfItself) {
  const TSongPtr one = song("A", "T", "/m/1");
  EXPECT_FALSE(DuplicateSearch::AreDuplicates(*one, *one));
  EXPECT_TRUE(DuplicateSearch::AreDuplicates(*one, *song("a", "t", "/m/2")));
  // The path is the same as that of the first song, but the title differs, so a shared path does
  // not make a duplicate.
  EXPECT_FALSE(DuplicateSearch::AreDuplicates(*one, *song("A", "T2", "/m/1")));
}

TEST(DuplicateSearchTest, TheThreadHandsItsListOverInTheEndedStateAndLogsItsWay) {
  Log::memory().clear();
  std::atomic<int> state{DuplicateSearch::kRunning};
  std::atomic<int> handled{0};
  std::vector<TSongPtr> songs;
  // The remainder gives each artist exactly two songs, i and i + 250, so all 500 belong to a pair.
  for (int i = 0; i < 500; ++i)
    songs.push_back(song(QStringLiteral("Artist %1").arg(i % 250), "T", QString::number(i)));
  DuplicateSearch search(songs, state, handled);
  search.start();
  ASSERT_TRUE(search.wait(10000));
  EXPECT_EQ(state.load(), DuplicateSearch::kEnded);
  EXPECT_EQ(handled.load(), 500);
  const QList<TSongPtr> found = search.TakeFound();
  ASSERT_EQ(found.size(), 500);
  // The first pair is Artist 0 with songs 0 and 250, and the later member comes first.
  EXPECT_EQ(found[0]->GetFileName(), QStringLiteral("250"));
  EXPECT_EQ(found[1]->GetFileName(), QStringLiteral("0"));
  const QString log = Log::memory().toText();
  // The name must occur twice. The second look starts one character further on and yields -1 when
  // there is no other, which fails the comparison.
  const qsizetype entered = log.indexOf(QStringLiteral("FindDups"));
  ASSERT_GE(entered, 0);
  EXPECT_GT(log.indexOf(QStringLiteral("FindDups"), entered + 1), entered) << "entered and left";
  Log::memory().clear();
}

}  // namespace
