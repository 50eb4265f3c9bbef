/*
 * Drives a browse tree through a recording view and checks which row ends up selected, expanded
 * and scrolled to, and which choices the view is told of. Most tests file songs through the
 * fixture, set SelectedRow by hand as a tap would, then call Toggle, CollapseAll or a selection
 * method. Expanding inserts sub rows into the same Items list as the rows, so each index after the
 * expanded row shifts by the number inserted. ShowSubItems has to be set before songs are filed,
 * since it decides whether a sub-item shares its row or gets a row of its own.
 */
#include <gtest/gtest.h>

#include "core/DisplayNames.h"
#include "tests/controls/BrowseTreeFixture.h"

namespace {

// Rows R0..Rn of sub-library "Rock", each with the sub-items given, one song
// each; "Rock" is the current sub-library.
class Selection : public ::testing::Test {
 protected:
  // The expected names are in the case they were filed in, so the upper-casing of first letters
  // must be off.
  void SetUp() override { SetFirstLetterToUppercase(false); }

  // Files rows[r] under "R" plus r and keeps each song as "R0/a" for later lookup, so a sub-item
  // name may occur once per row. Events raised while filing and switching are dropped, leaving a
  // test only its own.
  void build(const std::vector<QStringList>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
      for (const QString& sub : rows[r]) {
        const QString row = QStringLiteral("R%1").arg(r);
        auto song = makeSong(QStringLiteral("/m/%1/%2.mp3").arg(row, sub), QStringLiteral("Rock"));
        songs[row + u'/' + sub] = song;
        tree.AddSong(row, sub, song);
      }
    }
    tree.SetSubLibrary(1);
    view.selections.clear();
    ExpectTreeConsistent(tree);
  }

  TLibrary& rock() { return *tree.GetCurrentLibrary(); }
  QStringList rowNames() {
    QStringList names;
    // Sub rows sit in Items beside the ordinary rows; the leading "-" tells them apart in the
    // expected lists.
    for (const auto& entry : rock().Items)
      names << (entry.object->IsSubRow ? u'-' + entry.object->Name : entry.object->Name);
    return names;
  }

  // Declared before the tree, which takes its address on construction and is destroyed first.
  RecordingView view;
  TBrowseTree tree{&view};
  QHash<QString, TSongPtr> songs;
};

}  // namespace

TEST_F(Selection, ExpandingSortsSubItemsAndMovesOntoTheFirstSubRow) {
  build({{"b", "A", "C"}, {"x"}});
  rock().SelectedRow = 0;
  tree.Toggle(false, false);
  ExpectTreeConsistent(tree);
  EXPECT_EQ(rowNames(), QStringList({"R0", "-A", "-b", "-C", "R1"}));
  EXPECT_EQ(rock().ExpandedRow, 0);
  EXPECT_EQ(rock().SelectedRow, 1);
  EXPECT_TRUE(view.selections.empty()) << "the move's own toggle is ignored while toggling";

  tree.Toggle(false, false);  // a tap on the sub row chooses it
  ASSERT_EQ(view.selections.size(), 1u);
  EXPECT_EQ(view.selections[0].row->Name, QStringLiteral("A"));
  EXPECT_EQ(view.selections[0].subIndex, 0);
  EXPECT_EQ(view.selections[0].row->SubItems.Objects(0)->Songs.first(), songs[QStringLiteral("R0/A")]);

  tree.CollapseAll(&rock());
  EXPECT_EQ(rock().Items.Objects(0)->SubItems.Strings(0), QStringLiteral("A")) << "the sorted order stays";
}

TEST_F(Selection, ExpandingAnotherRowCollapsesTheFirstAndKeepsTheSelectedRow) {
  build({{"a"}, {"a"}, {"a", "b", "c"}, {"a"}, {"a"}, {"a", "b"}, {"a"}});
  rock().SelectedRow = 2;
  tree.Toggle(false, false);
  // R2's three sub rows push R5 from index 5 to 8. Toggling there first removes those three, so R5
  // is back at 5 and its first sub row is 6.
  ASSERT_EQ(rock().Items.Objects(8)->Name, QStringLiteral("R5"));
  rock().SelectedRow = 8;
  tree.Toggle(false, false);
  ExpectTreeConsistent(tree);
  EXPECT_EQ(rowNames(), QStringList({"R0", "R1", "R2", "R3", "R4", "R5", "-a", "-b", "R6"}));
  EXPECT_EQ(rock().ExpandedRow, 5);
  EXPECT_EQ(rock().SelectedRow, 6);
}

TEST_F(Selection, ToggleOnTheExpandedRow) {
  const struct {
    bool showAllSongsOnHeaderClick;
    bool fromTimer;
    bool staysExpanded;
    int subIndexRaised;  // -2 for no event
    int collapses;
  } cases[] = {{true, true, true, -1, 0}, {true, false, false, -2, 1}, {false, true, false, -2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showAllSongsOnHeaderClick << c.fromTimer);
    RecordingView localView;
    TBrowseTree local(&localView);
    for (const char* sub : {"a", "b"})
      local.AddSong(QStringLiteral("R0"), QString::fromUtf8(sub),
                    makeSong(QString::fromUtf8(sub), QStringLiteral("Rock")));
    local.SetSubLibrary(1);
    TLibrary& library = *local.GetCurrentLibrary();
    library.SelectedRow = 0;
    local.Toggle(false, false);
    // Expanding moved the selection to sub row 1; the header has to be selected again for the next
    // toggle to act on it.
    library.SelectedRow = 0;
    local.ShowAllSongsOnHeaderClick = c.showAllSongsOnHeaderClick;
    localView.selections.clear();
    local.Toggle(false, c.fromTimer);
    ExpectTreeConsistent(local);
    EXPECT_EQ(library.ExpandedRow == 0, c.staysExpanded);
    // Three entries are the header and its two sub rows, one is the header alone.
    EXPECT_EQ(library.Items.Count(), c.staysExpanded ? 3 : 1);
    EXPECT_EQ(localView.collapses, c.collapses);
    if (c.subIndexRaised == -2) {
      EXPECT_TRUE(localView.selections.empty());
    } else {
      ASSERT_EQ(localView.selections.size(), 1u);
      EXPECT_EQ(localView.selections[0].subIndex, c.subIndexRaised);
    }
  }
}

TEST_F(Selection, WithoutSubItemsToggleOnlyChoosesAndAnUpdatingControlIgnoresIt) {
  tree.ShowSubItems = false;
  build({{"a"}, {"b"}});
  rock().SelectedRow = 1;
  tree.Toggle(false, false);
  tree.Toggle(false, false);
  EXPECT_EQ(rock().Items.Count(), 2);
  ASSERT_EQ(view.selections.size(), 2u);
  EXPECT_EQ(view.selections[1].subIndex, 0);
  // Without sub-items ExpandedRow still follows the chosen row, though no sub row is inserted; it
  // does not prove that the list has grown.
  EXPECT_EQ(rock().ExpandedRow, 1);

  view.updating = true;
  tree.Toggle(false, false);
  EXPECT_EQ(view.selections.size(), 2u);
}

TEST_F(Selection, CollapseAllMovesASelectionOnASubRowOntoItsRow) {
  build({{"a", "b", "c"}, {"x"}});
  rock().SelectedRow = 0;
  tree.Toggle(false, false);
  // Expanded, the list is R0, -a, -b, -c, R1. Indexes 2 and 3 are sub rows and fall back to R0,
  // while R1 at 4 loses the three rows above it and becomes 1.
  const struct {
    int selected;
    int afterCollapse;
  } cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}};
  for (const auto& c : cases) {
    // Each pass ends collapsed, so the later ones must expand R0 again before selecting.
    if (rock().ExpandedRow < 0) {
      rock().SelectedRow = 0;
      tree.Toggle(false, false);
    }
    rock().SelectedRow = c.selected;
    tree.CollapseAll(&rock());
    ExpectTreeConsistent(tree);
    EXPECT_EQ(rock().SelectedRow, c.afterCollapse) << c.selected;
  }
  const int paints = view.paints;
  tree.CollapseAll(&rock());
  EXPECT_EQ(view.paints, paints) << "nothing expanded: no repaint";
}

TEST_F(Selection, SetSelectionByIndexAndByName) {
  build({{"a"}, {"b", "c"}, {"d"}, {"e"}, {"f"}, {"g"}});
  // Row 1 expands and its sub-item 1 lands at 1 + 1 + 1 = 3.
  tree.SetSelection(1, 1);
  ExpectTreeConsistent(tree);
  EXPECT_EQ(rock().ExpandedRow, 1);
  EXPECT_EQ(rock().SelectedRow, 3);
  ASSERT_FALSE(view.selections.empty());
  EXPECT_EQ(view.selections.back().row->Name, QStringLiteral("c"));

  view.selections.clear();
  // A row name that matches nothing still collapses the expanded row, but raises no choice, even
  // though "b" exists as a sub-item.
  tree.SetSelection(QStringLiteral("nothing"), QStringLiteral("b"));
  EXPECT_EQ(rock().ExpandedRow, -1);
  EXPECT_TRUE(view.selections.empty());

  // Both names match regardless of case.
  tree.SetSelection(QStringLiteral("r1"), QStringLiteral("B"));
  EXPECT_EQ(rock().SelectedRow, 2);
  EXPECT_EQ(view.selections.back().row->Name, QStringLiteral("b"));
}

TEST_F(Selection, SetSelectionWithoutSubItemsEndsOneRowAboveTheBottom) {
  tree.ShowSubItems = false;
  build({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}});
  view.visibleRows = 4;
  // With sub-items off a row is filed under its name and sub-item name joined, so the lookup text
  // is "R6g" while the row's Name stays "R6".
  tree.SetSelection(QStringLiteral("R6g"), QString());
  EXPECT_EQ(rock().SelectedRow, 6);
  // 6 - 4 + 1 = 3 rows are scrolled off the top.
  EXPECT_EQ(rock().ScrollPosition, (6 - 4 + 1) * view.rowHeight);
}

TEST_F(Selection, SetSelectionOnAnEmptySubLibraryOnlyCollapses) {
  tree.AddSubLibrary(QStringLiteral("All"), -1);
  tree.AddSubLibrary(QStringLiteral("Empty"), -1);
  tree.SetSubLibrary(1);
  tree.SetSelection(0, 0);
  EXPECT_TRUE(view.selections.empty());
  EXPECT_EQ(tree.GetCurrentLibrary()->SelectedRow, -1);
}

TEST_F(Selection, SelectSongEndsOnTheRowAndSubItemThatHoldIt) {
  // Expanding R4 sorts c, a, b, which puts a at 5 and c at 7. With sub-items off, each of them is
  // a row of its own in filing order, so "R4c" comes first of the three, at 4.
  const struct {
    bool showSubItems;
    const char* song;
    int selected;
    const char* chosen;
  } cases[] = {
      {true, "R4/a", 5, "a"},  // first sub-item: row 4 expands, sub row 5
      {true, "R4/c", 7, "c"},  // a later sub-item: still its own sub row
      {true, "R1/z", 2, "z"},
      {false, "R4/c", 4, "R4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song);
    RecordingView localView;
    TBrowseTree local(&localView);
    local.ShowSubItems = c.showSubItems;
    QHash<QString, TSongPtr> made;
    const std::vector<QStringList> rows = {{"a"}, {"z"}, {"a"}, {"a"}, {"c", "a", "b"}, {"a"}};
    for (size_t r = 0; r < rows.size(); ++r) {
      for (const QString& sub : rows[r]) {
        const QString key = QStringLiteral("R%1/%2").arg(r).arg(sub);
        made[key] = makeSong(u'/' + key, QStringLiteral("Rock"));
        local.AddSong(QStringLiteral("R%1").arg(r), sub, made[key]);
      }
    }
    local.SetSubLibrary(1);
    // Another song object of the same file, as the song list hands it over.
    local.SelectSong(makeSong(made[QString::fromUtf8(c.song)]->GetFileName(), QStringLiteral("Rock")));
    ExpectTreeConsistent(local);
    EXPECT_EQ(local.GetCurrentLibrary()->SelectedRow, c.selected);
    ASSERT_FALSE(localView.selections.empty());
    const TQuivListItem* chosen = localView.selections.back().row;
    EXPECT_EQ(chosen->Name, QString::fromUtf8(c.chosen));
    // The chosen item may be a sub row or a whole row, so all its sub-items are searched for the
    // song that was filed, not the one passed in.
    bool holds = false;
    for (const auto& sub : chosen->SubItems)
      holds = holds || sub.object->Songs.contains(made[QString::fromUtf8(c.song)]);
    EXPECT_TRUE(holds);
  }
}

TEST_F(Selection, KeyboardMovesFollowWithTheScrollPosition) {
  tree.ShowSubItems = false;
  build({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}});
  view.visibleRows = 3;
  rock().SelectedRow = 0;
  // Rows are 50 high and three fit: steps 1 and 2 need no scrolling, step 3 needs 3 - 3 + 1 = 1
  // row, and each further step one more.
  const int expectedScroll[] = {0, 0, 0, 50, 100, 150};
  for (int step = 1; step <= 5; ++step) {
    tree.MoveDown(true);
    EXPECT_EQ(rock().SelectedRow, step);
    EXPECT_EQ(rock().ScrollPosition, expectedScroll[step]) << step;
  }
  tree.MoveDown(true);
  EXPECT_EQ(rock().SelectedRow, 5) << "the last row stays selected";
  // Five moves changed the row and each started the timer; the sixth, at the end of the list, did
  // not.
  EXPECT_EQ(view.toggleTimerStarts, 5);
  // Passing false raises the choice at once instead of leaving it to the timer.
  tree.MoveUp(false);
  EXPECT_EQ(rock().SelectedRow, 4);
  EXPECT_EQ(view.selections.back().row->Name, QStringLiteral("R4"));
}

TEST_F(Selection, CollapseRemovesExactlyTheSubRowsThatExpansionInserted) {
  build({{"a", "b"}, {"x"}, {"y"}});
  rock().SelectedRow = 0;
  tree.Toggle(false, false);
  // A sub-item filed into the expanded row without a collapse has no sub row.
  tree.AddSubCategory(QStringLiteral("R0"), QStringLiteral("c"), QStringLiteral("Rock"));
  rock().SelectedRow = 3;  // R1
  // R0 now has three sub-items but only two sub rows. Removing as many rows as there are sub-items
  // would take R1 too; removing two brings the selection from 3 to 1.
  tree.CollapseAll(&rock());
  EXPECT_EQ(rowNames(), QStringList({"R0", "R1", "R2"}));
  EXPECT_EQ(rock().SelectedRow, 1);
}
