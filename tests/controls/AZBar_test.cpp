// The letter jump bar on a browse tree alone: which letters light, what a tap
// jumps to and opens, and the second level's time-out.

#include "controls/AZBar.h"

#include <gtest/gtest.h>

#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/support/TestEnvironment.h"

// Files songs into a browse tree, refreshes the letter bar from the current sub-library and taps
// cells by label, then checks the lit cells, the selected row and the scroll position. The first
// tap on a lit letter jumps and opens a second level of pairs, and the next tap or the time-out
// returns to the first. The bar sees changes to the rows only through Refresh, so the tests
// refresh it after altering them. The printer here makes failed QString comparisons readable.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Handed to each tap as the height of a row; a jump to row 3 therefore scrolls to 150.
constexpr int kBarRowHeight = 50;

class LetterBar : public ::testing::Test {
 protected:
  LetterBar() {
    tree.ShowSubItems = false;  // a chosen row stays one row
    tree.AddSubLibrary(QStringLiteral("All"), -1);
  }

  // One row per name, each with one sub-item of one song, "All" shown.
  void file(const QStringList& names, const QString& sub = QStringLiteral("Sub")) {
    for (const QString& name : names) {
      tree.AddSong(name, sub, makeSong(QStringLiteral("/m/%1.mp3").arg(name), QStringLiteral("Rock")));
    }
    tree.SortLibrary();
    // Every song above has the root Rock, so the sub-library of that name holds the rows the bar
    // is to index.
    tree.SetSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Rock")));
    // Comes after the sort, because the bar must index the rows in their final order.
    bar.Refresh(tree.GetCurrentLibrary(), tree.Grouped);
  }

  // The labels of the lit cells in bar order, parted by spaces, at whichever level is open.
  QString bright() const {
    QString lit;
    for (int i = 0; i < bar.CellCount(); ++i) {
      if (bar.CellBright(i)) lit += bar.CellLabel(i) + QLatin1Char(' ');
    }
    return lit.trimmed();
  }

  QString selectedRow() const {
    const TLibrary* library = tree.GetCurrentLibrary();
    return library->SelectedRow < 0 ? QString() : library->Items.Objects(library->SelectedRow)->Name;
  }

  // Finds the cell by its label at the open level and returns what Tap returns. A missing label is
  // a test failure of its own, so a test expecting false cannot pass by mistyping one.
  bool tapOn(const QString& label) {
    for (int i = 0; i < bar.CellCount(); ++i) {
      if (bar.CellLabel(i) == label) {
        // Tap is given no cell; it acts on the one under HoverLetter.
        bar.HoverLetter = i;
        return bar.Tap(tree, kBarRowHeight);
      }
    }
    ADD_FAILURE() << "no cell " << label.toStdString();
    return false;
  }

  ScopedDataDir data;
  RecordingView view;
  // Declared after the view it points to, so it is destroyed first.
  TBrowseTree tree{&view};
  AZBar bar;
};

TEST_F(LetterBar, TheDefaultLettersAreHashTheAlphabetAndTheThreeNordicLetters) {
  const QString letters = AZBar::DefaultLetters();
  // One hash, 26 letters and three Nordic ones.
  EXPECT_EQ(letters.size(), 30);
  EXPECT_TRUE(letters.startsWith(QStringLiteral("#ABC")));
  EXPECT_EQ(letters.right(3), QString::fromUtf8("ÆØÅ"));
  EXPECT_EQ(AZBar().Letters(), letters);
}

TEST_F(LetterBar, FirstLevelLightsTheLettersRowsBeginWith) {
  struct Case {
    QStringList rows;
    QString bright;
  } cases[] = {
      {{"Abacus", "Beta", "7 Seas", "99 Lanterns"}, "# A B"},
      {{"abacus"}, "A"},
      {{"Øresund", "(Intro)", "Émile"}, QString::fromUtf8("Ø")},  // É and "(" are not letters of the bar
      {{}, ""},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the rows of the case before are dropped and "All" is put
    // back first.
    tree.Clear(true);
    tree.AddSubLibrary(QStringLiteral("All"), -1);
    file(c.rows);
    EXPECT_EQ(bright(), c.bright) << c.rows.join(',').toStdString();
  }
}

TEST_F(LetterBar, GroupedRowsAreIndexedByTheirFirstSubItemAndVariousAsVariousArtists) {
  tree.Grouped = true;
  file({"Zebra"}, QStringLiteral("Lions"));
  EXPECT_EQ(bright(), "L");
  // The sub-item is still named Lions; only the flag makes the row count under V, once the bar is
  // refreshed.
  tree.GetCurrentLibrary()->Items.Objects(0)->SubItems.Objects(0)->Various = true;
  bar.Refresh(tree.GetCurrentLibrary(), true);
  EXPECT_EQ(bright(), "V");
}

TEST_F(LetterBar, HashOpensTheDigitsIndexedByValue) {
  file({"Abacus", "Beta", "7 Seas", "99 Lanterns"});
  EXPECT_TRUE(tapOn("#"));
  EXPECT_EQ(bar.CellCount(), 10);
  EXPECT_EQ(bar.CellLabel(0), "#0");
  EXPECT_EQ(bar.CellLabel(9), "#9");
  // Only the first digit counts, so "99 Lanterns" lights #9.
  EXPECT_EQ(bright(), "#7 #9");
  EXPECT_EQ(selectedRow(), "7 Seas");
  EXPECT_TRUE(tapOn("#9"));
  EXPECT_EQ(selectedRow(), "99 Lanterns");
  EXPECT_EQ(tree.GetCurrentLibrary()->ScrollPosition, tree.GetCurrentLibrary()->SelectedRow * kBarRowHeight);
  EXPECT_EQ(bar.OpenFirst, -1) << "the second tap closes the second level";
}

TEST_F(LetterBar, TwoTapsNarrowTheJumpAndReturnToTheFirstLevel) {
  file({"Cab", "Cat", "Delta", "Echo"});
  // Filing may already have recorded selections, so only the growth after the tap is checked.
  const int choicesBefore = int(view.selections.size());
  EXPECT_TRUE(tapOn("C"));
  EXPECT_EQ(selectedRow(), "Cab");
  EXPECT_EQ(tree.GetCurrentLibrary()->ScrollPosition, 0);
  EXPECT_EQ(bright(), "CA");
  // The second cells follow the bar's own letters, so with "#AB" in front cell 0 pairs C with the
  // hash, cell 1 is CA and cell 2 is CB.
  EXPECT_EQ(bar.CellLabel(2), "CB") << "the other C-pairs are there, dim";
  EXPECT_GT(int(view.selections.size()), choicesBefore) << "the row is chosen";

  EXPECT_TRUE(tapOn("CA"));
  EXPECT_EQ(selectedRow(), "Cab");
  EXPECT_EQ(bar.OpenFirst, -1);
  EXPECT_EQ(bright(), "C D E");

  EXPECT_TRUE(tapOn("E"));
  EXPECT_EQ(selectedRow(), "Echo");
  // Echo is the fourth row, index 3.
  EXPECT_EQ(tree.GetCurrentLibrary()->ScrollPosition, 3 * kBarRowHeight);
}

TEST_F(LetterBar, RowsBeginningAlikeLightAndJumpByTheirOwnTwoLetters) {
  // Runs of rows sharing their first two characters, up to the case of one.
  file({"Abba", "Abbey", "aBc", "Acid", "ACDC", "Adagio", "Beta"});
  EXPECT_EQ(bright(), "A B");
  EXPECT_TRUE(tapOn("A"));
  EXPECT_EQ(bright(), "AB AC AD");
  EXPECT_TRUE(tapOn("AD"));
  EXPECT_EQ(selectedRow(), "Adagio");
}

TEST_F(LetterBar, ADimLetterChangesNothingAndADimPairClosesTheLevel) {
  file({"Cab", "Delta"});
  tree.GetCurrentLibrary()->SelectedRow = 1;
  // Not a multiple of the row height, so any jump would show as a changed position.
  tree.GetCurrentLibrary()->ScrollPosition = 7;
  EXPECT_FALSE(tapOn("Q"));
  EXPECT_EQ(bar.OpenFirst, -1);
  EXPECT_EQ(selectedRow(), "Delta");
  EXPECT_EQ(tree.GetCurrentLibrary()->ScrollPosition, 7);

  tapOn("C");
  ASSERT_EQ(bar.OpenFirst, bar.Letters().indexOf('C'));
  // Returns true although no row is jumped to, because closing the level is itself a change; the
  // dim first-level letter above returned false.
  EXPECT_TRUE(tapOn("CZ"));
  EXPECT_EQ(bar.OpenFirst, -1);
  EXPECT_EQ(selectedRow(), "Cab") << "a dim pair jumps nowhere";
}

TEST_F(LetterBar, TheSecondLevelClosesAfterItsTimeOutAndOnEveryRefresh) {
  file({"Cab", "Delta"});
  tapOn("C");
  // All ticks but the last leave the level open; the one numbered kTimeoutTicks closes it and
  // returns true.
  for (int tick = 1; tick < AZBar::kTimeoutTicks; ++tick) ASSERT_FALSE(bar.Tick()) << tick;
  EXPECT_EQ(bar.OpenFirst, bar.Letters().indexOf('C'));
  EXPECT_TRUE(bar.Tick());
  EXPECT_EQ(bar.OpenFirst, -1);
  EXPECT_FALSE(bar.Tick()) << "the first level has no time-out";

  tapOn("C");
  // The rows are the same as before, yet the open level is closed.
  bar.Refresh(tree.GetCurrentLibrary(), false);
  EXPECT_EQ(bar.OpenFirst, -1);
}

TEST_F(LetterBar, FewerThanTenLettersGiveHighDigitsNoCell) {
  // The second level has as many cells as there are letters here, so three letters leave room for
  // the digits 0, 1 and 2 only.
  bar.SetCharacters(QStringLiteral("#AB"));
  file({"15 Steps", "2 Become 1", "5 Alive", "Abba"});
  EXPECT_EQ(bright(), "# A");
  tapOn("#");
  EXPECT_EQ(bar.CellCount(), 3);
  EXPECT_EQ(bright(), "#1 #2") << "digit 5 has no cell among three letters";
}

}  // namespace
