/*
 * Drives the list control mostly without a parent window and checks its defaults, scaling, fonts,
 * skin pictures, timers and selection signals against exact values. Calls go straight to the
 * control and its tree: songs are added, a sub library is set, and the library's rows, selection
 * and expansion are read back. A subclass counts paints and list changes so that the effect of a
 * single call can be measured. The tests on a given tree cover its lifetime: the list may show a
 * tree that outlives it, and must leave that tree whole and free of calls back into the list.
 */
#include "controls/TQuivListControl.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <thread>

#include "core/DisplayNames.h"
#include "tests/controls/BrowseTreeFixture.h"

namespace {

// The counters are never reset, so a test either saves a value before the call it measures or
// relies on a control that has just been built.
class TestListControl : public TQuivListControl {
 public:
  using TQuivListControl::TQuivListControl;
  void ListChanged() override { ++listChanges; }
  int CalculateItemHeight() override { return GetItemNoCoverHeight(); }
  // Only the outermost call raises the flag, because the count is compared before it grows. Calls
  // must be paired: after a stray EndUpdate the count would be -1, and the next BeginUpdate would
  // leave Updating unset.
  void BeginUpdate() override {
    if (UpdateNesting++ == 0) Updating = true;
  }
  // The flag falls only when the count is back at 0, so two BeginUpdate calls and one EndUpdate
  // still leave the control updating.
  void EndUpdate() override {
    if (--UpdateNesting == 0) Updating = false;
  }
  // The base class still paints after the count, so cached pictures and timers behave as they do
  // in the plain control.
  void Paint() override {
    ++paints;
    TQuivListControl::Paint();
  }
  int listChanges = 0;
  int paints = 0;
};

}  // namespace

TEST(TQuivListControl, StartsWithTheDefaultsOfAListView) {
  TestListControl control;
  EXPECT_FALSE(control.isVisible());
  EXPECT_FALSE(control.IsInitialized());
  EXPECT_EQ(control.ItemHeight, 50);
  EXPECT_EQ(control.ItemWithCoverHeight, 100);
  EXPECT_EQ(control.Interval(), 200);
  EXPECT_EQ(control.KeyInterval(), 200);
  EXPECT_EQ(control.PaintInterval(), 50);
  // Of the three timers only the paint timer runs from construction, even though the control is
  // not visible yet.
  EXPECT_TRUE(control.PaintTimer().isActive());
  EXPECT_FALSE(control.ToggleTimer().isActive());
  EXPECT_FALSE(control.KeyTimer().isActive());
  EXPECT_EQ(control.AllText(), QStringLiteral("All"));
  EXPECT_EQ(control.UpdateText(), QStringLiteral("Updating..."));
  EXPECT_EQ(control.EmptyText(), QStringLiteral("Library is Empty"));
  EXPECT_EQ(control.SongCountText(), QStringLiteral("Songs"));
  EXPECT_EQ(control.ShortCutPageDown, QStringLiteral("PgDn"));
  EXPECT_TRUE(control.ShowSubItems());
  EXPECT_TRUE(control.ShowCovers());
  EXPECT_TRUE(control.Transparent());
  EXPECT_TRUE(control.FreeSongsOnExit());
  EXPECT_FALSE(control.Grouped());
  EXPECT_EQ(control.MarginRows, 1);
  EXPECT_EQ(control.ShadowOffset, 2);
  EXPECT_EQ(control.DragBaseX, -1);
  EXPECT_EQ(control.BackgroundColor(), QColor(0, 0, 0, 180));
  EXPECT_EQ(control.Tree().GetSelectedSubLibrary(), -1);
  // FormatFontSpec puts name, size, style and colour into one string, so a single comparison
  // covers the whole font.
  EXPECT_EQ(FormatFontSpec(control.ListFont(TListFont::CategoryFont)),
            QStringLiteral("Tahoma, -21, fsItalic, clLime"));
  EXPECT_EQ(FormatFontSpec(control.ListFont(TListFont::CountFont)),
            QStringLiteral("Tahoma, -11, fsBold, clWhite"));
}

TEST(TQuivListControl, ScaledSizesTruncateTowardZero) {
  TestListControl control;
  // The two factors differ on purpose of the check: a height scaled by the horizontal factor would
  // give 101 x 1.5 = 151 and not 77.
  control.SetScaleFactor(1.5f, 0.77f);
  control.NormalHeight = 101;
  control.TopLeftWidth = 33;
  EXPECT_EQ(control.GetNormalItemHeight(), 77);   // 77.77
  EXPECT_EQ(control.GetTopItemLeftWidth(), 49);   // 49.5
  EXPECT_EQ(control.GetItemNoCoverHeight(), 38);  // 38.5
  // The cover is 4 pixels smaller than the scaled row height, and the 4 is not scaled: 77 - 4 =
  // 73.
  EXPECT_EQ(control.GetCoverSize(), 77 - 4);
  EXPECT_EQ(control.SmallArialFont().pixelSize(), 8);  // 11 x 0.77
}

TEST(TQuivListControl, DrawingFontsCarryTheScaledPixelSizeAndTheColourAsStored) {
  TestListControl control;
  control.SetScaleFactor(1.0f, 1.5f);
  control.SetCategoryFont(TFontSpec{QStringLiteral("Verdana"), -21, fsBold | fsUnderline, 0x00336699});
  const QFont& font = control.DrawingFont(TListFont::CategoryFont);
  // The size is 21 x 1.5 and keeps its fraction, unlike the row heights, which are cut to whole
  // pixels. QFont::pixelSize() returns an int, so it could not show the half.
  EXPECT_DOUBLE_EQ(TQuivListControl::PixelSizeOf(font), 31.5);
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(font.underline()) << "underline and strike-out are not drawn";
  // The stored colour has red in its lowest byte, so 0x00336699 reads as red 0x99, green 0x66 and
  // blue 0x33.
  EXPECT_EQ(control.FontBrush(TListFont::CategoryFont).color(), QColor(0x99, 0x66, 0x33));
  // A system colour is used as stored, not looked up.
  EXPECT_EQ(TQuivListControl::BrushOf(TFontSpec{QStringLiteral("x"), -9, 0, TColor(0xFF00000F)}).color(),
            QColor(0x0F, 0, 0));
}

TEST(TQuivListControl, MissingPiecesBecomeBlankAndSettersDropTheirCachedBitmaps) {
  TestListControl control;
  // The pixels stay unset, since only the presence of a cached bitmap is tested.
  const QImage row(10, 10, QImage::Format_ARGB32);
  // All four slots are filled first, so a null slot later on proves that a setter dropped it.
  for (TCachedBitmap b : {TCachedBitmap::NormalRow, TCachedBitmap::Frame, TCachedBitmap::SelectedRow,
                          TCachedBitmap::Background}) {
    control.SetCachedBitmap(b, row);
  }
  const int paints = control.paints;
  // A null picture is replaced by a transparent blank of 600 x 100 and causes one paint. The plain
  // row and the frame are dropped from the cache, while the selected row is kept.
  control.SetPictureNormal(QImage());
  EXPECT_EQ(control.paints, paints + 1);
  EXPECT_EQ(control.Picture(TSkinPiece::Normal).size(), QSize(600, 100));
  EXPECT_TRUE(control.Picture(TSkinPiece::Normal).hasAlphaChannel());
  EXPECT_EQ(control.CachedBitmap(TCachedBitmap::NormalRow), nullptr);
  EXPECT_EQ(control.CachedBitmap(TCachedBitmap::Frame), nullptr);
  EXPECT_NE(control.CachedBitmap(TCachedBitmap::SelectedRow), nullptr);

  const struct {
    TSkinPiece piece;
    QSize blank;
  } blanks[] = {{TSkinPiece::BottomLeft, {40, 40}},
                {TSkinPiece::BottomCenter, {600, 40}},
                {TSkinPiece::BottomRight, {40, 40}},
                {TSkinPiece::Overlay, {}}};
  for (const auto& b : blanks) {
    control.SetPicture(b.piece, QImage());
    EXPECT_EQ(control.Picture(b.piece).size(), b.blank.isValid() ? b.blank : QSize(0, 0));
  }
  // Switching covers off also drops the selected row, which the change of the normal picture had
  // left in place.
  control.SetShowCovers(false);
  EXPECT_EQ(control.CachedBitmap(TCachedBitmap::SelectedRow), nullptr);
  EXPECT_NE(control.CachedBitmap(TCachedBitmap::Background), nullptr) << "the background stays";
}

TEST(TQuivListControl, ShownOnlyWithABackground) {
  // The parent is declared first, so the control is destroyed first and leaves its parent. In the
  // other order the parent would delete a child that lives on the stack.
  QWidget parent;
  TestListControl control(&parent);
  parent.show();
  EXPECT_FALSE(control.isVisible());
  // The arguments are alpha, red, green and blue, whereas QColor takes alpha last; hence the
  // expected QColor(10, 20, 30, 200).
  control.SetBackgroundColor(200, 10, 20, 30);
  QImage background(50, 50, QImage::Format_ARGB32_Premultiplied);
  background.fill(Qt::blue);
  control.SetBackgroundImage(background);
  EXPECT_TRUE(control.isVisible());
  control.resize(50, 50);
  control.grab();  // paints it off screen
  EXPECT_TRUE(control.IsInitialized());
  EXPECT_EQ(control.BackgroundBrush().color(), QColor(10, 20, 30, 200))
      << "the colour set before the first paint";
  // Taking the background away hides the control again, although its parent is still shown.
  control.SetBackgroundImage(QImage());
  EXPECT_FALSE(control.isVisible());
}

TEST(TQuivListControl, AnIntervalOfTenSecondsStopsTheTimerAtOnce) {
  TestListControl control;
  control.ToggleTimer().start();
  // Setting this interval stops a running timer but does not lose the value: the restart below
  // runs with 10000.
  control.SetToggleInterval(10000);
  EXPECT_FALSE(control.ToggleTimer().isActive());
  control.RestartToggleTimer();
  EXPECT_TRUE(control.ToggleTimer().isActive());
  EXPECT_EQ(control.ToggleTimer().interval(), 10000);
  control.KeyTimer().start();
  control.SetKeyInterval(10000);
  EXPECT_FALSE(control.KeyTimer().isActive());
  // The paint timer takes a new interval and keeps running.
  control.SetPaintInterval(500);
  EXPECT_TRUE(control.PaintTimer().isActive());
  EXPECT_EQ(control.PaintTimer().interval(), 500);
}

TEST(TQuivListControl, EventsReachTheOwnerOnlyForARealRow) {
  TestListControl control;
  QSignalSpy selected(&control, &TQuivListControl::OnSubItemSelected);
  // Without a row no signal goes out at all, so receivers get no null row from this call.
  control.FireSubItemSelected(nullptr, 0);
  EXPECT_EQ(selected.count(), 0);
  TQuivListItem row(QStringLiteral("Row"));
  control.SetGrouped(true);
  // A sub index of -1 is no reason to hold the signal back; it is passed on as it is. The last
  // argument carries the grouped state set above.
  control.FireSubItemSelected(&row, -1);
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected[0][1].value<TQuivListItem*>(), &row);
  EXPECT_EQ(selected[0][2].toInt(), -1);
  EXPECT_TRUE(selected[0][3].toBool());
}

TEST(TQuivListControl, TheImportThreadFillsTheTreeWhileTheControlUpdates) {
  SetFirstLetterToUppercase(false);
  TestListControl control;
  control.BeginUpdate();
  // The lambda holds the control by reference, so the thread must be joined before the control
  // goes. The join also comes before EndUpdate and the checks, so nothing reads the tree while it
  // is being filled.
  std::thread import([&] {
    for (int i = 0; i < 200; ++i) {
      // The remainders spread 200 songs over 20 artists with 3 albums each, so most calls meet an
      // artist and album that exist already.
      control.Tree().AddSong(QStringLiteral("Artist %1").arg(i % 20), QStringLiteral("Album %1").arg(i % 3),
                             makeSong(QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("Rock")));
    }
  });
  import.join();
  control.EndUpdate();
  ExpectTreeConsistent(control.Tree());
  EXPECT_EQ(control.Tree().GetTotalSongCount(), 200);
  control.Tree().ShowSubLibrary(1, true);
  ExpectTreeConsistent(control.Tree());
  EXPECT_EQ(control.Tree().GetVisibleSongCount(), 200);
}

TEST(TQuivListControl, TheAutoToggleChoosesASubRowButNeverExpandsAHeader) {
  SetFirstLetterToUppercase(false);
  TestListControl control;
  QSignalSpy selected(&control, &TQuivListControl::OnSubItemSelected);
  for (const char* sub : {"a", "b"}) {
    control.Tree().AddSong(QStringLiteral("R0"), QString::fromUtf8(sub),
                           makeSong(QString::fromUtf8(sub), QStringLiteral("Rock")));
  }
  control.Tree().AddSong(QStringLiteral("R1"), QStringLiteral("c"),
                         makeSong(QStringLiteral("c"), QStringLiteral("Rock")));
  control.Tree().SetSubLibrary(1);
  TLibrary& library = *control.Tree().GetCurrentLibrary();
  library.SelectedRow = 2;
  control.ToggleTimerFired();
  EXPECT_EQ(library.ExpandedRow, -1) << "a header row does not open by itself";
  library.SelectedRow = 0;
  control.Tree().Toggle(false, false);  // expands R0 and moves onto sub row "a"
  control.SetAutoSelectSubItems(true);
  // Signals from the set-up are discarded, so the count of 1 belongs to the tick alone.
  selected.clear();
  control.ToggleTimerFired();
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected[0][1].value<TQuivListItem*>()->Name, QStringLiteral("a"));
}

TEST(TQuivListControl, SwitchingSubItemsOffTakesTheSubRowsAway) {
  SetFirstLetterToUppercase(false);
  TestListControl control;
  for (const char* sub : {"a", "b"}) {
    control.Tree().AddSong(QStringLiteral("R0"), QString::fromUtf8(sub),
                           makeSong(QString::fromUtf8(sub), QStringLiteral("Rock")));
  }
  control.Tree().SetSubLibrary(1);
  TLibrary& library = *control.Tree().GetCurrentLibrary();
  library.SelectedRow = 0;
  control.Tree().Toggle(false, false);
  // One header and two sub rows make 3 items. Once sub items are off, only the header is left,
  // nothing is expanded, and the selection is on row 0.
  ASSERT_EQ(library.Items.Count(), 3);
  control.SetShowSubItems(false);
  EXPECT_EQ(library.Items.Count(), 1);
  EXPECT_EQ(library.ExpandedRow, -1);
  EXPECT_EQ(library.SelectedRow, 0);
  ExpectTreeConsistent(control.Tree());
}

namespace {

// How a list stops showing a tree its owner gave it.
enum class GivenTreeEnd { TakenBack, ListDestroyed };

class ListShowingAGivenTree : public ::testing::TestWithParam<GivenTreeEnd> {};

}  // namespace

TEST_P(ListShowingAGivenTree, ShowsTheOwnersTreeAndLeavesItWhole) {
  // The tree is declared before the control and so outlives it in both cases, even if an assertion
  // ends the test early.
  TBrowseTree tree;
  const TSongPtr song = makeSong(QStringLiteral("/m/rock/a.mp3"), QStringLiteral("Rock"));
  auto control = std::make_unique<TestListControl>();
  // This reference points into the control, so it may be used only until the reset below.
  const TBrowseTree& own = control->Tree();
  control->SetTree(&tree);
  ASSERT_EQ(&control->Tree(), &tree);
  EXPECT_EQ(control->paints, 0) << "given as its owner is built, the list paints nothing";

  // What the list is told to follow lands in the tree it shows, and the
  // tree's changes reach the list.
  control->SetGrouped(true);
  control->SetAllText(QStringLiteral("Alle"));
  EXPECT_TRUE(tree.Grouped);
  EXPECT_EQ(tree.AllText, QStringLiteral("Alle"));
  EXPECT_FALSE(own.Grouped);
  tree.AddSong(QStringLiteral("Aria"), QStringLiteral("Gold"), song);
  // The count is read after AddSong, so only the refresh is measured.
  const int changes = control->listChanges;
  tree.Refresh();
  EXPECT_EQ(control->listChanges, changes + 1);

  if (GetParam() == GivenTreeEnd::TakenBack) {
    const int paints = control->paints;
    // Null brings back the list's own tree. Grouping and text return to their defaults because the
    // earlier setters wrote to the given tree and left this one alone.
    control->SetTree(nullptr);
    EXPECT_EQ(control->paints, paints) << "taken back as its owner goes, the list paints nothing";
    EXPECT_EQ(&control->Tree(), &own);
    EXPECT_FALSE(control->Grouped());
    EXPECT_EQ(control->AllText(), QStringLiteral("All"));
    EXPECT_EQ(control->Tree().GetTotalSongCount(), 0);
    tree.Refresh();
    EXPECT_EQ(control->listChanges, changes + 1) << "a tree taken back still calls the list";
  }
  // Both cases destroy the list here. The calls on the tree below would reach a destroyed object
  // if the tree still held a link to the list.
  control.reset();

  // The owner's tree keeps every song and calls no list any more.
  EXPECT_TRUE(tree.HoldsSong(song));
  EXPECT_EQ(tree.GetTotalSongCount(), 1);
  tree.SetSubLibrary(1);
  tree.Refresh();
  ExpectTreeConsistent(tree);
}

INSTANTIATE_TEST_SUITE_P(TQuivListControl, ListShowingAGivenTree,
                         ::testing::Values(GivenTreeEnd::TakenBack, GivenTreeEnd::ListDestroyed),
                         [](const auto& info) {
                           return info.param == GivenTreeEnd::TakenBack ? "TakenBack" : "ListDestroyed";
                         });

// The paint tick rests while nothing moves, and a paint (what every change of the list asks for)
// starts it again for a tick that looks.
TEST(TQuivListControl, ThePaintTickRestsOnceSettledAndAPaintWakesIt) {
  TestListControl control;
  ASSERT_TRUE(control.PaintTimer().isActive());
  // The macro runs the event loop while it waits, which lets the timer tick. The ten seconds are
  // an upper limit; the wait ends as soon as the timer is off.
  QTRY_VERIFY_WITH_TIMEOUT(!control.PaintTimer().isActive(), 10000);
  control.Paint();
  EXPECT_TRUE(control.PaintTimer().isActive());
  QTRY_VERIFY_WITH_TIMEOUT(!control.PaintTimer().isActive(), 10000);
  // Stepped by hand, it stays off whatever paints.
  control.TickByHand();
  control.Paint();
  EXPECT_FALSE(control.PaintTimer().isActive());
}
