/*
 * Drives a TBrowseTree through filing, showing, hiding, selecting and removing, and compares its
 * rows, counts, selection and log lines with fixed expectations. Songs enter by category and
 * sub-category and land in the sub-library of their root; showing that sub-library copies them
 * into "All", and hiding takes the copies out again. ExpectTreeConsistent follows the changes, so
 * a count or row that drifts is caught near the step that caused it. The later tests build two
 * trees from the same songs, one song by song and one by a bulk path, and require equal dumps.
 * Sub-libraries are addressed by index, so the order in which roots are first filed decides what
 * the numbers in each test mean.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/DisplayNames.h"
#include "platform/log/Log.h"
#include "tests/controls/BrowseTreeFixture.h"

namespace {

// Each test gets a fresh tree and view. Tests that vary the layout or need a second tree build a
// local one instead and leave the member alone.
class BrowseTree : public ::testing::Test {
 protected:
  // The switch is global rather than part of a tree, so it is set before each test. With it off,
  // captions keep the case they were filed with, which expectations such as "lamps, The" depend
  // on.
  void SetUp() override { SetFirstLetterToUppercase(false); }

  // Files a song of root under (category, subCategory) and checks the tree.
  TSongPtr file(const QString& category, const QString& subCategory,
                const QString& root = QStringLiteral("Rock")) {
    // The two-argument arg() fills the category and sub-category, and the next one the running
    // number: the second song, filed under B and 1, becomes /m/B/1/2.mp3. The number keeps names
    // distinct when the same categories are filed repeatedly.
    auto song = makeSong(QStringLiteral("/m/%1/%2/%3.mp3").arg(category, subCategory).arg(++made), root);
    tree.AddSong(category, subCategory, song);
    // Checking after each filing pins a broken tree to the song that broke it, not to the end of
    // the test.
    ExpectTreeConsistent(tree);
    return song;
  }

  // Looks the name up anew on each call, because indexes shift when sub-libraries are inserted or
  // removed. Returns null for an unknown name, so a caller that dereferences the result has to
  // know the name is there.
  TLibrary* library(const QString& name) {
    const int index = tree.GetLibraries().IndexOf(name);
    return index < 0 ? nullptr : tree.GetLibraries().Objects(index);
  }

  // Must stay declared before the tree: members are destroyed in reverse order, so the view
  // outlives the tree that holds its address.
  RecordingView view;
  TBrowseTree tree{&view};
  int made = 0;
};

}  // namespace

// A song filed into an empty tree creates "All" at 0 and its root at 1. The visible count stays 0,
// since a new root is not shown until ShowSubLibrary is called.
TEST_F(BrowseTree, FirstSongMakesAllAtIndexZeroUnlessARootCameFirst) {
  file(QStringLiteral("Aria"), QStringLiteral("Gold"));
  EXPECT_EQ(libraryNames(tree), QStringList({"All", "Rock"}));
  EXPECT_EQ(tree.GetTotalSongCount(), 1);
  EXPECT_EQ(tree.GetVisibleSongCount(), 0);

  TBrowseTree other;
  // Index -1 appends, and the return value is the place taken. As the tree now has a root, the
  // song filed next adds only "Pop" and no "All".
  EXPECT_EQ(other.AddSubLibrary(QStringLiteral("Jazz"), -1), 0);
  other.AddSong(QStringLiteral("Aria"), QStringLiteral("Gold"),
                makeSong(QStringLiteral("/j/a.mp3"), QStringLiteral("Pop")));
  EXPECT_EQ(libraryNames(other), QStringList({"Jazz", "Pop"}));
  // An existing name yields its present index, here 0, and the requested place 5 is ignored.
  EXPECT_EQ(other.AddSubLibrary(QStringLiteral("jazz"), 5), 0) << "names compare without case";
  // A new name is inserted at the requested place, which pushes "Pop" from 1 to 2.
  EXPECT_EQ(other.AddSubLibrary(QStringLiteral("Folk"), 1), 1);
  EXPECT_EQ(libraryNames(other), QStringList({"Jazz", "Folk", "Pop"}));
  ExpectTreeConsistent(other);
}

TEST_F(BrowseTree, RowAndSubItemKeysFollowTheLayout) {
  struct Filing {
    const char* category;
    const char* subCategory;
  };
  // With both switches off, each category and sub-category pair is a row whose key joins the two
  // texts. Sub-items give one row per category with a sub-item per sub-category. Grouped alone
  // also gives one row per category, but folds its songs into a single sub-item that keeps the
  // first caption, "Gold", holds both Aria songs and is marked Various. With both on, the
  // expectations equal those for sub-items alone.
  const struct {
    bool showSubItems;
    bool grouped;
    QStringList rows;
    QStringList firstRowSubItems;  // captions
    int firstSubItemSongs;
    bool various;
  } cases[] = {
      {false, false, {"AriaGold", "AriaBlue", "HitsAria"}, {"Gold"}, 1, false},
      {true, false, {"Aria", "Hits"}, {"Gold", "Blue"}, 1, false},
      {false, true, {"Aria", "Hits"}, {"Gold"}, 2, true},
      {true, true, {"Aria", "Hits"}, {"Gold", "Blue"}, 1, false},
  };
  // The third filing uses "Aria" as a sub-category, which must not join the row of the category
  // "Aria".
  const Filing filings[] = {{"Aria", "Gold"}, {"Aria", "Blue"}, {"Hits", "Aria"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "showSubItems " << c.showSubItems << " grouped " << c.grouped);
    TBrowseTree local;
    local.ShowSubItems = c.showSubItems;
    local.Grouped = c.grouped;
    int n = 0;
    for (const Filing& f : filings) {
      local.AddSong(QString::fromUtf8(f.category), QString::fromUtf8(f.subCategory),
                    makeSong(QStringLiteral("/m/%1.mp3").arg(++n), QStringLiteral("Rock")));
      ExpectTreeConsistent(local);
    }
    // Index 1 is "Rock", because the first filing put "All" at 0.
    const TLibrary* rock = local.GetLibraries().Objects(1);
    EXPECT_EQ(rowKeys(rock), c.rows);
    const TQuivListItem* first = rock->Items.Objects(0);
    // The caption is the bare category in each layout, even where the row's key is "AriaGold".
    EXPECT_EQ(first->Name, QStringLiteral("Aria"));
    QStringList captions;
    for (const auto& sub : first->SubItems) captions << sub.object->Name;
    EXPECT_EQ(captions, c.firstRowSubItems);
    EXPECT_EQ(first->SubItems.Objects(0)->Songs.size(), c.firstSubItemSongs);
    EXPECT_EQ(first->SubItems.Objects(0)->Various, c.various);
  }
}

// "the lamps" is turned into "lamps, The" and so meets "Lamps, The" once case is ignored. Four
// songs therefore end up in two rows, keyed by the form that arrived first.
TEST_F(BrowseTree, CategoriesMeetInDisplayFormAndWithoutCase) {
  file(QStringLiteral("the lamps"), QStringLiteral("One"));
  file(QStringLiteral("Lamps, The"), QStringLiteral("Two"));
  file(QStringLiteral("ARIA"), QStringLiteral("One"));
  file(QStringLiteral("Aria"), QStringLiteral("one"));
  const TLibrary* rock = library(QStringLiteral("Rock"));
  EXPECT_EQ(rowKeys(rock), QStringList({"lamps, The", "ARIA"}));
  EXPECT_EQ(rock->Items.Objects(1)->Name, QStringLiteral("ARIA")) << "the first song's caption stays";
  // "One" and "one" are the same sub-category too, so the row keeps a single sub-item.
  EXPECT_EQ(rock->Items.Objects(1)->SubItems.Count(), 1);
  EXPECT_EQ(rock->SongCount, 4);
}

// Emptying goes upward only as far as the row: the sub-item and row vanish with their last song,
// while "Rock" stays in the tree with a count of 0.
TEST_F(BrowseTree, RemovingTheLastSongOfARowDropsSubItemAndRowButKeepsTheSubLibrary) {
  const auto a = file(QStringLiteral("Aria"), QStringLiteral("Gold"));
  const auto b = file(QStringLiteral("Hits"), QStringLiteral("One"));
  EXPECT_TRUE(tree.RemoveSong(a, true));
  ExpectTreeConsistent(tree);
  EXPECT_EQ(rowKeys(library(QStringLiteral("Rock"))), QStringList({"Hits"}));
  EXPECT_EQ(library(QStringLiteral("Rock"))->SongCount, 1);
  EXPECT_TRUE(tree.RemoveSong(b, true));
  ExpectTreeConsistent(tree);
  EXPECT_NE(library(QStringLiteral("Rock")), nullptr);
  EXPECT_EQ(library(QStringLiteral("Rock"))->SongCount, 0);
  EXPECT_TRUE(tree.GetAllSongs().isEmpty());
  EXPECT_EQ(a.use_count(), 1) << "the library let the song go; only the test holds it";
}

// Songs are matched by object, not by text. The three strangers are a twin with equal file name
// and tags, a song whose root the tree lacks, and a null pointer.
TEST_F(BrowseTree, RemovingASongTheTreeDoesNotHoldChangesNothingAndSaysSo) {
  const auto a = file(QStringLiteral("Aria"), QStringLiteral("Gold"));
  // Showing the sub-library puts a copy into "All", so a refused removal that still touched the
  // visible count would be noticed.
  tree.ShowSubLibrary(1, true);
  const auto twin = makeSong(a->GetFileName(), QStringLiteral("Rock"), QStringLiteral("Aria"),
                             QStringLiteral("Gold"));  // same texts, another song
  const auto elsewhere = makeSong(QStringLiteral("/y.mp3"), QStringLiteral("Nowhere"));
  for (const TSongPtr& song : {twin, elsewhere, TSongPtr()}) {
    // Emptied for each song, so that the message looked for below can only come from the present
    // round.
    Log::memory().clear();
    EXPECT_FALSE(tree.RemoveSong(song, true));
    EXPECT_FALSE(tree.RemoveSongFromAll(song));
    ExpectTreeConsistent(tree);
    EXPECT_EQ(tree.GetAllSongs().size(), 1);
    EXPECT_EQ(tree.GetVisibleSongCount(), 1);
    EXPECT_EQ(tree.GetTotalSongCount(), 1);
    // The null song is refused as well, but no log line is expected for it.
    if (song) {
      EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("is not in the library")));
    }
  }
  // The real song can still be removed after the refusals, and both the filed song and its copy in
  // "All" go.
  EXPECT_TRUE(tree.RemoveSong(a, true));
  ExpectTreeConsistent(tree);
  EXPECT_EQ(tree.GetVisibleSongCount(), 0);
  EXPECT_FALSE(tree.RemoveSong(a, true)) << "a song goes once";
}

// Removal has to find the place where the song was filed, because its tags may name another one by
// then.
TEST_F(BrowseTree, ASongIsFiledOnceAndRemovedWhereverItsTagsNowPoint) {
  // Per layout: the song's tags change after filing, and it is filed again
  // (the second filing must be refused) before it is removed.
  const struct {
    bool showSubItems;
    bool grouped;
  } layouts[] = {{true, false}, {false, false}, {false, true}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(testing::Message() << "showSubItems " << layout.showSubItems << " grouped "
                                    << layout.grouped);
    TBrowseTree local;
    local.ShowSubItems = layout.showSubItems;
    local.Grouped = layout.grouped;
    const auto song = makeSong(QStringLiteral("/m/a.mp3"), QStringLiteral("Rock"), QStringLiteral("Aria"),
                               QStringLiteral("Gold"));
    // Shares the row with the song under test, so the removal must take out one song and leave the
    // row standing.
    const auto neighbour = makeSong(QStringLiteral("/m/b.mp3"), QStringLiteral("Rock"));
    local.AddSong(QStringLiteral("Aria"), QStringLiteral("Gold"), song);
    local.AddSong(QStringLiteral("Aria"), QStringLiteral("Gold"), neighbour);
    local.ShowSubLibrary(1, true);
    // The tag now says "Opera" while the song still sits under "Aria". Filing it again under the
    // new category must leave the total at 2 instead of adding a second entry.
    song->SetArtist(QStringLiteral("Opera"));
    local.AddSong(QStringLiteral("Opera"), QStringLiteral("Gold"), song);
    ExpectTreeConsistent(local);
    EXPECT_EQ(local.GetAllSongs().size(), 2);
    EXPECT_EQ(local.GetTotalSongCount(), 2);
    EXPECT_EQ(local.GetVisibleSongCount(), 2);

    ASSERT_TRUE(local.RemoveSong(song, true));
    ExpectTreeConsistent(local);
    EXPECT_EQ(local.GetAllSongs(), QList<TSongPtr>{neighbour});
    EXPECT_EQ(local.GetTotalSongCount(), 1);
    EXPECT_EQ(local.GetVisibleSongCount(), 1);
    // One owner left means that the sub-library, the copy in "All" and any look-up structure have
    // let go of the song.
    EXPECT_EQ(song.use_count(), 1);
  }
}

TEST_F(BrowseTree, ShowingCopiesIntoAllSortedAndHidingTakesExactlyThoseOut) {
  // The first filing creates "All" at 0 and "Jazz" at 1. "Rock" follows with the next song, and
  // its index is looked up rather than assumed.
  file(QStringLiteral("Zulu"), QStringLiteral("One"), QStringLiteral("Jazz"));
  tree.ShowSubLibrary(1, true);
  ExpectTreeConsistent(tree);
  file(QStringLiteral("Mike"), QStringLiteral("One"));
  file(QStringLiteral("Alpha"), QStringLiteral("Two"));
  file(QStringLiteral("Alpha"), QStringLiteral("Three"));
  const int rock = tree.GetLibraries().IndexOf(QStringLiteral("Rock"));
  // "Rock" was filled while hidden, so its three songs reach "All" only here. They must be merged
  // in order with the row already there: Alpha and Mike go ahead of Zulu, and 1 + 3 songs are
  // visible.
  tree.ShowSubLibrary(rock, true);
  ExpectTreeConsistent(tree);
  TLibrary* all = tree.GetLibraries().Objects(0);
  EXPECT_EQ(rowKeys(all), QStringList({"Alpha", "Mike", "Zulu"}));
  EXPECT_EQ(tree.GetVisibleSongCount(), 4);

  // Showing a sub-library twice must not copy its songs twice; the unchanged paint count also
  // proves that the second call causes no repaint.
  const int paintsBefore = view.paints;
  tree.ShowSubLibrary(rock, true);  // already shown: nothing moves
  EXPECT_EQ(tree.GetVisibleSongCount(), 4);
  EXPECT_EQ(view.paints, paintsBefore);

  tree.ShowSubLibrary(rock, false);
  ExpectTreeConsistent(tree);
  // Only the rows that came from "Rock" leave; the one from "Jazz" stays, and the pointer to "All"
  // is still good.
  EXPECT_EQ(rowKeys(all), QStringList({"Zulu"}));
  EXPECT_EQ(tree.GetVisibleSongCount(), 1);
  EXPECT_EQ(view.updates, 0) << "update brackets balance";
}

// "Jazz" is at 1 and "Rock" at 2. Hiding the selected "Rock" falls back to "Jazz", the other one
// shown; hiding that as well leaves no current library.
TEST_F(BrowseTree, HidingTheShownSubLibraryMovesToTheNextShownOrToNone) {
  file(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Jazz"));
  file(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Rock"));
  tree.ShowSubLibrary(1, true);
  tree.ShowSubLibrary(2, true);
  tree.SetSubLibrary(2);
  ExpectTreeConsistent(tree);
  tree.ShowSubLibrary(2, false);
  ExpectTreeConsistent(tree);
  EXPECT_EQ(tree.GetSelectedSubLibrary(), 1);

  // Cleared so that the last recorded selection can only stem from the hiding that follows. It
  // must carry a null row, or the view would go on showing songs of a hidden row.
  view.selections.clear();
  tree.ShowSubLibrary(1, false);
  ExpectTreeConsistent(tree);
  EXPECT_EQ(tree.GetCurrentLibrary(), nullptr);
  ASSERT_FALSE(view.selections.empty());
  EXPECT_EQ(view.selections.back().row, nullptr);
}

TEST_F(BrowseTree, RemovingTheCurrentOrAnEarlierSubLibraryKeepsTheSelectionValid) {
  // The places are All 0, Jazz 1, Rock 2, Pop 3, with Rock selected. Removing 2 leaves no
  // selection; removing 1 or 0 moves Rock down to 1; removing 3 lies behind it and changes
  // nothing.
  const struct {
    int removed;
    int selectedAfter;
    const char* currentAfter;  // "" for none
  } cases[] = {{2, -1, ""}, {1, 1, "Rock"}, {3, 2, "Rock"}, {0, 1, "Rock"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    TBrowseTree local;
    int n = 0;
    for (const char* root : {"Jazz", "Rock", "Pop"}) {
      local.AddSong(QStringLiteral("A"), QStringLiteral("1"),
                    makeSong(QStringLiteral("/%1.mp3").arg(++n), QString::fromUtf8(root)));
    }
    // Shown in All but Rock, which is current without being shown.
    local.ShowSubLibrary(1, true);
    local.ShowSubLibrary(3, true);
    // Makes "Rock" current although it was not shown, so the cases do not depend on the current
    // sub-library being visible in "All".
    local.SetSubLibrary(2);
    ASSERT_EQ(local.GetCurrentLibrary()->Name, QStringLiteral("Rock"));
    local.RemoveSubLibrary(c.removed, true);
    ExpectTreeConsistent(local);
    EXPECT_EQ(local.GetSelectedSubLibrary(), c.selectedAfter);
    EXPECT_EQ(local.GetCurrentLibrary() == nullptr ? QString() : local.GetCurrentLibrary()->Name,
              QString::fromUtf8(c.currentAfter));
  }
}

// Three ways to let songs go: clearing keeps the sub-library's entry, removing drops the entry
// too, and Clear empties the whole tree.
TEST_F(BrowseTree, ClearingAndRemovingSubLibrariesReleaseTheirSongs) {
  const auto jazz = file(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Jazz"));
  const auto rock = file(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Rock"));
  tree.ShowSubLibrary(1, true);
  tree.ShowSubLibrary(2, true);

  tree.ClearSubLibrary(0);  // "All" cannot be cleared
  ExpectTreeConsistent(tree);
  EXPECT_EQ(tree.GetVisibleSongCount(), 2);

  // "Jazz" stays listed but loses its song together with the copy in "All", which leaves only the
  // test's own pointer to it.
  tree.ClearSubLibrary(1);
  ExpectTreeConsistent(tree);
  EXPECT_EQ(libraryNames(tree), QStringList({"All", "Jazz", "Rock"}));
  EXPECT_EQ(tree.GetAllSongs().size(), 1);
  EXPECT_EQ(tree.GetVisibleSongCount(), 1);
  EXPECT_EQ(jazz.use_count(), 1);

  // "All" holds copies of what its sub-libraries own, so removing it must not reduce the songs of
  // the tree.
  tree.RemoveSubLibrary(0, true);  // the copies go; Rock still holds its song
  ExpectTreeConsistent(tree);
  EXPECT_EQ(tree.GetAllSongs().size(), 1);

  tree.Clear(false);
  ExpectTreeConsistent(tree);
  EXPECT_TRUE(tree.GetLibraries().IsEmpty());
  EXPECT_TRUE(tree.GetAllSongs().isEmpty());
  EXPECT_EQ(rock->GetFileName(), QStringLiteral("/m/B/1/2.mp3")) << "songs held elsewhere live on";
}

// Rows are sorted in hidden sub-libraries too: "Jazz" ends up in order although only "Rock" is
// shown.
TEST_F(BrowseTree, SortLibraryShowsTheFirstShownSubLibrary) {
  file(QStringLiteral("Zulu"), QStringLiteral("1"), QStringLiteral("Jazz"));
  file(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("Jazz"));
  file(QStringLiteral("Mike"), QStringLiteral("1"), QStringLiteral("Rock"));
  tree.ShowSubLibrary(2, true);
  tree.SortLibrary();
  ExpectTreeConsistent(tree);
  EXPECT_EQ(tree.GetSelectedSubLibrary(), 2);
  EXPECT_EQ(rowKeys(tree.GetLibraries().Objects(1)), QStringList({"Alpha", "Zulu"}));
  // "Rock" at 2 is the only sub-library that was shown, so there is no neighbour to move to in
  // either direction.
  EXPECT_EQ(tree.GetNextVisibleLibrary(), -1);
  EXPECT_EQ(tree.GetPrevVisibleLibrary(), -1);
}

TEST_F(BrowseTree, QueriesOfSongsAndCategories) {
  const auto song = file(QStringLiteral("Aria"), QStringLiteral("Gold"));
  tree.ShowSubLibrary(1, true);
  EXPECT_EQ(tree.GetSong(song->GetFileName()), song);
  // File names are matched with case, unlike the names of categories and sub-libraries.
  EXPECT_EQ(tree.GetSong(song->GetFileName().toUpper()), nullptr);
  QStringList categories;
  tree.GetCategories(categories);
  EXPECT_EQ(categories, QStringList({"Aria"}));
  EXPECT_EQ(tree.LibraryCount(), 2) << "showing chose the first row, which expanded into a sub row";
}

TEST_F(BrowseTree, BulkShowAndHideOfThousandsOfRowsKeepTheCounts) {
  for (const bool showSubItems : {true, false}) {
    TBrowseTree local;
    local.ShowSubItems = showSubItems;
    // 1000 and 3 share no factor, so the pair of artist and album repeats only after 3000 songs.
    // The 5000 songs thus make 3000 distinct pairs: 1000 rows with three sub-items each, or 3000
    // flat rows.
    for (int i = 0; i < 5'000; ++i) {
      local.AddSong(QStringLiteral("Artist %1").arg(i % 1000), QStringLiteral("Album %1").arg(i % 3),
                    makeSong(QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("Rock")));
    }
    ExpectTreeConsistent(local);
    EXPECT_EQ(local.GetLibraries().Objects(1)->Items.Count(), showSubItems ? 1000 : 3000);
    local.ShowSubLibrary(1, true);
    ExpectTreeConsistent(local);
    EXPECT_EQ(local.GetVisibleSongCount(), 5'000);
    local.ShowSubLibrary(1, false);
    ExpectTreeConsistent(local);
    EXPECT_EQ(local.GetVisibleSongCount(), 0);
    // "All" itself remains after the hiding, but without a single leftover row.
    EXPECT_TRUE(local.GetLibraries().Objects(0)->Items.IsEmpty());
  }
}

TEST_F(BrowseTree, ShowingAnEmptySubLibraryKeepsTheExpandedRowOfAllInPlace) {
  // "All" is current with a row expanded when a root without songs is shown:
  // re-sorting "All" must not scatter the sub rows of that row.
  // The sub rows of Zulu sort between the rows, by code or by locale.
  file(QStringLiteral("Zulu"), QStringLiteral("Mike"));
  file(QStringLiteral("Zulu"), QStringLiteral("Bravo"));
  file(QStringLiteral("Alpha"), QStringLiteral("Echo"));
  // Appended behind "All" and "Rock", so its index is 2. It never receives a song.
  tree.AddSubLibrary(QStringLiteral("Empty"), -1);
  tree.ShowSubLibrary(0, true);
  tree.ShowSubLibrary(1, true);
  TLibrary* all = tree.GetLibraries().Objects(0);
  ASSERT_EQ(tree.GetCurrentLibrary(), all);
  // Toggle works on the selected row, so Zulu is selected first and then expanded, which places
  // its sub rows among the items of "All".
  all->SelectedRow = all->Items.IndexOf(QStringLiteral("Zulu"));
  tree.Toggle(false, false);
  // Without an expanded row the rest of the test would prove nothing, hence the hard stop.
  ASSERT_GE(all->ExpandedRow, 0);

  // A plain sort over everything would give Alpha, Bravo, Mike, Zulu and part the sub rows from
  // their parent. They have to stay directly with Zulu.
  tree.ShowSubLibrary(2, true);
  ExpectTreeConsistent(tree);
  // Collapsing takes the sub rows out again; had they been scattered, the two rows expected below
  // would not be what is left.
  tree.CollapseAll(all);
  ExpectTreeConsistent(tree);
  EXPECT_EQ(rowKeys(all), QStringList({"Alpha", "Zulu"}));
}

TEST_F(BrowseTree, EmptyingTheShownSubLibraryEmptiesTheSongList) {
  const struct {
    bool remove;  // else clear
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remove);
    RecordingView localView;
    TBrowseTree local(&localView);
    local.AddSong(QStringLiteral("A"), QStringLiteral("1"),
                  makeSong(QStringLiteral("/a.mp3"), QStringLiteral("Rock")));
    // Made current without being shown in "All", so the song list depends on this sub-library
    // alone.
    local.SetSubLibrary(1);
    local.SetSelection(0, 0);
    ASSERT_FALSE(localView.selections.empty());
    // A real row must have been reported first; otherwise the null expected at the end could be
    // there from the start.
    ASSERT_NE(localView.selections.back().row, nullptr);
    if (c.remove) {
      local.RemoveSubLibrary(1, true);
    } else {
      local.ClearSubLibrary(1);
    }
    ExpectTreeConsistent(local);
    EXPECT_EQ(localView.selections.back().row, nullptr) << "no row that is gone stays chosen";
  }
}

TEST_F(BrowseTree, SubLibraryOperationsWriteTheirLogLines) {
  // Detailed logging is turned off, which is why no "Freeing" line may appear at the end.
  Log::setDebugSwitches(false, false);
  file(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Jazz"));
  file(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Rock"));
  // The tag is printed in several of the expected lines, so a value is chosen that can be
  // recognised there.
  tree.Tag = 3;
  Log::memory().clear();
  // The totals count down through the three calls: 2 songs before the clearing, 1 after it, 0
  // after the removal. Clearing keeps the entry of "Jazz", so "Rock" is still at index 2 for the
  // next call.
  tree.ClearSubLibrary(1);
  tree.RemoveSubLibrary(2, true);
  tree.Clear(false);
  const QString log = Log::memory().toText();
  for (const char* line :
       {"ClearSubLibrary: totalSongs=2, index=1", "ClearSubLibrary(Exit) Tag=<3>, libray=<1>, count=<0>",
        "ClearSubLibrary: Done - totalSongs=1", "RemoveSubLibrary: totalSongs=1, index=2",
        "RemoveSubLibrary(Exit) Tag=<3>, libray=<2>, count=<0>", "RemoveSubLibrary: Done - totalSongs=0",
        "Clear(False), Tag=<3>"}) {
    EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
  }
  EXPECT_FALSE(log.contains(QStringLiteral("ERROR"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Freeing"))) << "freeing lines are detailed ones";
}

TEST_F(BrowseTree, GetSongFollowsFilingRemovalRenamesAndTwinNames) {
  const auto first = file(QStringLiteral("A"), QStringLiteral("1"));
  // Has the file name of the first song but is another object, so the tree accepts both.
  const auto twin = makeSong(first->GetFileName(), QStringLiteral("Rock"));
  tree.AddSong(QStringLiteral("B"), QStringLiteral("1"), twin);
  const auto other = file(QStringLiteral("C"), QStringLiteral("1"));
  // A copy of the text, which stays the old name when the twin is renamed further down.
  const QString name = first->GetFileName();
  EXPECT_EQ(tree.GetSong(name), first) << "the first song of a name wins";

  ASSERT_TRUE(tree.RemoveSong(first, true));
  EXPECT_EQ(tree.GetSong(name), twin) << "then the next one of that name";

  // Renamed between taking out and filing again, as a move does.
  ASSERT_TRUE(tree.RemoveSong(other, false));
  // The look-up must forget a song as soon as it is taken out, even though the test still holds it
  // and files it again.
  EXPECT_EQ(tree.GetSong(other->GetFileName()), nullptr);
  other->SetFileName(QStringLiteral("/moved/c.mp3"));
  tree.AddSong(QStringLiteral("C"), QStringLiteral("1"), other);
  EXPECT_EQ(tree.GetSong(QStringLiteral("/moved/c.mp3")), other);

  // Renamed in place.
  twin->SetFileName(QStringLiteral("/renamed.mp3"));
  // Nobody tells the tree about this rename, yet the old name must stop matching and the new one
  // must be found. An answer based only on the name at filing time would fail both checks.
  EXPECT_EQ(tree.GetSong(name), nullptr);
  EXPECT_EQ(tree.GetSong(QStringLiteral("/renamed.mp3")), twin);

  tree.Clear(true);
  EXPECT_EQ(tree.GetSong(QStringLiteral("/moved/c.mp3")), nullptr);
  EXPECT_EQ(other.use_count(), 1) << "the index holds no song the library let go";
}

TEST(BrowseTreeFiling, TheFilingBracketFilesWhatSongBySongFilingFiles) {
  // These tests run without the fixture, so its SetUp does not set the global switch for them.
  SetFirstLetterToUppercase(false);
  // Runs of one album, categories that differ only in case or display form,
  // the same categories in another root right after and inside a run, and a
  // run that holds a song the tree has already. run: how many songs from this
  // one on are filed together (0: with the run before).
  struct Filing {
    const char* category;
    const char* subCategory;
    const char* root;
    int run;
    // Index of an earlier entry whose song is filed again, or -1 for a new song. Entry 14 reuses
    // song 1, so the 16 entries stand for 15 different songs.
    int sameSongAs = -1;
  } const filings[] = {
      {"Lamps", "Coastline", "Rock", 3},   {"Lamps", "Coastline", "Rock", 0},
      {"Lamps", "Coastline", "Rock", 0},   {"Lamps", "Coastline", "Pop", 2},
      {"Lamps", "Coastline", "Pop", 0},    {"lamps", "coastline", "Rock", 1},
      {"the Lamps", "Gold", "Rock", 1},    {"Lamps, The", "Gold", "Rock", 1},
      {" Lamps ", "Coastline", "Rock", 1}, {"Zefra", "Gold", "Rock", 1},
      {"Zefra", "Silver", "Rock", 1},      {"Zefra", "Gold", "Rock", 3},
      {"Zefra", "Gold", "Pop", 0},         {"Zefra", "Gold", "Rock", 0},
      {"Lamps", "Coastline", "Rock", 2, 1}, {"Lamps", "Coastline", "Rock", 0},
  };
  const struct {
    bool showSubItems, grouped, pop_shown;
  } layouts[] = {{true, false, false}, {false, false, false}, {false, true, true}, {true, false, true}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(testing::Message() << layout.showSubItems << layout.grouped << layout.pop_shown);
    std::vector<TSongPtr> songs;
    for (size_t i = 0; i < std::size(filings); ++i) {
      songs.push_back(filings[i].sameSongAs >= 0
                          ? songs[size_t(filings[i].sameSongAs)]
                          : std::make_shared<TSong>("Title", "Artist", "Album", QString("/m/%1.mp3").arg(i), "",
                                                    "", "", filings[i].root, 0, 0));
    }
    // Both trees hold the same song objects, so having filed a song in one must not make the other
    // refuse it.
    TBrowseTree bySong, inBracket;
    for (TBrowseTree* tree : {&bySong, &inBracket}) {
      tree->ShowSubItems = layout.showSubItems;
      tree->Grouped = layout.grouped;
      for (const char* name : {"All", "Rock", "Pop"}) tree->AddSubLibrary(name, -1);
      if (layout.pop_shown) tree->ShowSubLibrary(2, true);  // its songs are copied into "All" as filed
    }
    // The number announced counts the repeated song as well: 16, although only 15 end up in the
    // tree.
    inBracket.BeginFiling(int(songs.size()));
    for (size_t i = 0; i < songs.size(); ++i) {
      bySong.AddSong(filings[i].category, filings[i].subCategory, songs[i]);
      // Entries with run 0 were already handed over with the entry that opened their run. In the
      // bracket they are skipped; song by song they are still filed one at a time.
      if (filings[i].run == 0) continue;
      // The run takes its categories from its first entry, but each song brings its own root.
      // Entries 11 to 13 go Rock, Pop, Rock, so one call has to serve two sub-libraries.
      std::vector<TSongPtr> run(songs.begin() + i, songs.begin() + i + filings[i].run);
      inBracket.FileSongs(filings[i].category, filings[i].subCategory, run);
    }
    inBracket.EndFiling();
    // Converted to std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(DumpTree(inBracket).toStdString(), DumpTree(bySong).toStdString());
    ExpectTreeConsistent(inBracket);
    // After the bracket, removal and filing behave as ever.
    for (TBrowseTree* tree : {&bySong, &inBracket}) {
      // Song 1 was offered twice but filed once, so a single removal takes it out completely and
      // the filing after it must be accepted.
      tree->RemoveSong(songs[1], true);
      tree->AddSong("Lamps", "Coastline", songs[1]);
    }
    EXPECT_EQ(DumpTree(inBracket).toStdString(), DumpTree(bySong).toStdString());
  }
}

// A library-sized bracket, announced ahead so that memory for it is made
// ready meanwhile (or the announcement taken back first), with songs filed
// twice and a sub-library shown in "All": the same tree as song by song.
TEST(BrowseTreeFiling, ALargeAnnouncedBracketFilesWhatSongBySongFilingFiles) {
  SetFirstLetterToUppercase(false);
  constexpr int kSongs = 12000;
  std::vector<TSongPtr> songs;
  std::vector<std::pair<QString, QString>> categories;
  for (int i = 0; i < kSongs; ++i) {
    // Every 5000th song is one filed before, under other categories.
    const bool again = i % 5000 == 4999;
    songs.push_back(again ? songs[size_t(i / 2)]
                          : std::make_shared<TSong>("Title", "Artist", "Album", QString("/m/%1.mp3").arg(i), "", "",
                                                    "", i % 3 ? "Rock" : "Pop", 0, 0));
    // An artist spans 20 songs and an album 10, so runs are 10 songs long, while every third song
    // goes to "Pop" and changes the root within the run.
    categories.emplace_back(QString("Artist %1").arg(i / 20), QString("Album %1").arg(i / 10));
  }
  for (const bool takenBack : {false, true}) {
    SCOPED_TRACE(takenBack ? "announcement taken back" : "announced");
    TBrowseTree bySong, inBracket;
    for (TBrowseTree* tree : {&bySong, &inBracket}) {
      for (const char* name : {"All", "Rock", "Pop"}) tree->AddSubLibrary(name, -1);
      tree->ShowSubLibrary(2, true);
    }
    // A look-up first: the file-name index is kept up to date by the filing from here on.
    EXPECT_EQ(inBracket.GetSong("/m/0.mp3"), nullptr);
    // Comes before BeginFiling; an announcement of 0 withdraws it. Either way the bracket must
    // give the same tree.
    inBracket.ExpectSongs(kSongs);
    if (takenBack) inBracket.ExpectSongs(0);
    inBracket.BeginFiling(kSongs);
    for (size_t first = 0; first < songs.size();) {
      // The run grows until the categories change, and the next one starts at its end, which is
      // why the loop header has no step of its own.
      size_t end = first + 1;
      while (end < songs.size() && categories[end] == categories[first]) ++end;
      std::vector<TSongPtr> run(songs.begin() + qsizetype(first), songs.begin() + qsizetype(end));
      inBracket.FileSongs(categories[first].first, categories[first].second, run);
      for (size_t i = first; i < end; ++i) bySong.AddSong(categories[i].first, categories[i].second, songs[i]);
      first = end;
    }
    inBracket.EndFiling();
    // The two repeated entries add nothing, so 12000 entries leave 11998 songs.
    EXPECT_EQ(inBracket.GetAllSongs().size(), kSongs - 2);
    for (const int i : {0, 1, 4998, 11999}) EXPECT_EQ(inBracket.GetSong(QString("/m/%1.mp3").arg(i)), songs[size_t(i)]);
    EXPECT_EQ(DumpTree(inBracket).toStdString(), DumpTree(bySong).toStdString());
    ExpectTreeConsistent(inBracket);
  }
}

// Showing a sub-library copies its rows into "All" whole where "All" has no
// row of theirs yet, and song by song (as with the detailed log on) where it
// has, or where a row's songs spread: both give the same tree, and the copies
// part from the sub-library's rows as songs come and go.
TEST(BrowseTreeShowing, ShowingCopiesWhatSongBySongCopyingCopies) {
  SetFirstLetterToUppercase(false);
  struct Filing {
    const char* category;
    const char* subCategory;
    const char* root;
  } const filings[] = {
      {"Lamps", "Coastline", "Pop"},    {"Zefra", "Gold", "Rock"},  {"Lamps", "Coastline", "Rock"},
      {"Zefra", "Gold", "Rock"},        {"lamps", "Gold", "Rock"},  {"Orbit", "Dust", "Rock"},
      {"Orbit", "Dust (Live)", "Rock"}, {"Amber", "Amber", "Rock"}, {"Zefra", "Silver", "Rock"},
  };
  const struct { bool showSubItems, grouped; } layouts[] = {{true, false}, {false, false}, {false, true}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(testing::Message() << layout.showSubItems << layout.grouped);
    std::vector<TSongPtr> songs;
    for (size_t i = 0; i < std::size(filings); ++i) {
      songs.push_back(std::make_shared<TSong>("Title", "Artist", "Album", QString("/m/%1.mp3").arg(i), "", "",
                                              "", filings[i].root, 0, 0));
    }
    TBrowseTree bySong, whole;
    for (TBrowseTree* tree : {&bySong, &whole}) {
      tree->ShowSubItems = layout.showSubItems;
      tree->Grouped = layout.grouped;
      for (const char* name : {"All", "Rock", "Pop"}) tree->AddSubLibrary(name, -1);
      // "Pop" is shown before anything is filed, so its Lamps row is in "All" by the time "Rock"
      // is shown. The Lamps rows of "Rock" meet it there, while Zefra, Orbit and Amber find no row
      // of their own.
      tree->ShowSubLibrary(2, true);
      for (size_t i = 0; i < songs.size(); ++i)
        tree->AddSong(filings[i].category, filings[i].subCategory, songs[i]);
    }
    // Applies one change to both trees under different log settings and compares them. Detailed
    // logging sends the first tree down the song-by-song path; it is switched off again before the
    // second tree's turn, and since the setting is global it also stays off afterwards.
    const auto both = [&](const std::function<void(TBrowseTree&)>& change) {
      Log::setDebugSwitches(true, true);
      change(bySong);
      Log::setDebugSwitches(false, false);
      change(whole);
      EXPECT_EQ(DumpTree(whole).toStdString(), DumpTree(bySong).toStdString());
      ExpectTreeConsistent(whole);
    };
    both([](TBrowseTree& tree) { tree.ShowSubLibrary(1, true); });
    // Song 3 shares Zefra and Gold with song 1, so the row survives with fewer songs. If the copy
    // in "All" still shared data with the row of "Rock", taking the song out of both would go
    // wrong here.
    both([&](TBrowseTree& tree) { tree.RemoveSong(songs[3], true); });
    both([&](TBrowseTree& tree) { tree.AddSong("Zefra", "Gold", songs[3]); });
    // Hiding and showing again after the songs have changed proves that the copies are removed
    // completely and rebuilt from the present rows.
    both([](TBrowseTree& tree) { tree.ShowSubLibrary(1, false); });
    both([](TBrowseTree& tree) { tree.ShowSubLibrary(1, true); });
  }
}

// A song knows the sub-library it is filed in whatever places the
// sub-libraries move to: one inserted before it, one removed before it.
TEST_F(BrowseTree, SongsAreRemovedFromTheirSubLibraryAfterSubLibrariesMoved) {
  const TSongPtr jazz = file(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Jazz"));
  const TSongPtr rock = file(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Rock"));
  const TSongPtr pop = file(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("Pop"));
  tree.ShowSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Pop")), true);
  // The order becomes All, Blues, Jazz, Rock, Pop; removing "Jazz" then brings "Rock" and "Pop"
  // down by one.
  ASSERT_EQ(tree.AddSubLibrary(QStringLiteral("Blues"), 1), 1);  // every root moves one place up
  tree.RemoveSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Jazz")), true);
  ExpectTreeConsistent(tree);
  // Removing a sub-library also unfiles its songs, even one that the test still keeps alive.
  EXPECT_FALSE(tree.HoldsSong(jazz));
  // This song had the same categories as the one from "Jazz", so only its sub-library tells them
  // apart. The count of "Rock" must drop while that of "Pop" stays at 1.
  ASSERT_TRUE(tree.RemoveSong(rock, true));
  ExpectTreeConsistent(tree);
  EXPECT_EQ(library(QStringLiteral("Rock"))->SongCount, 0);
  EXPECT_EQ(library(QStringLiteral("Pop"))->SongCount, 1);
  ASSERT_TRUE(tree.RemoveSong(pop, true));
  ExpectTreeConsistent(tree);
  EXPECT_EQ(library(QStringLiteral("Pop"))->SongCount, 0);
  // "Pop" was the only root shown, so its song was the last copy in "All" and has to leave along
  // with the original.
  EXPECT_EQ(library(QStringLiteral("All"))->SongCount, 0);
  EXPECT_TRUE(tree.GetAllSongs().isEmpty());
}
