// The song list: what SetSongs lists, how a song is chosen (keys, clicks,
// double clicks, the select command, the pre-listen buttons), the update
// brackets and the paint-timer rhythm.

#include "controls/TQuivSongControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "controls/SongPreview.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "core/LibraryScanMode.h"
#include "platform/log/Log.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/TestEnvironment.h"

// The signal spies keep each argument in a QVariant, and value<TSongPtr>() can only take a song
// back out once the type is declared here. The macro specializes a Qt template, so it has to stay
// at global scope, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(TSongPtr)

namespace {

using namespace skin;

constexpr int kListWidth = 400;
constexpr int kListHeight = 400;
// The bottom band of the test skin at scale 1 and the button pictures.
constexpr int kButton = 20;
// Centres the 20 px picture in the bottom band: half of what the band has over the button goes
// above it. With a band of 30, for example, this would be 400 - 30 + 5 = 375.
constexpr int kButtonTop = kListHeight - kBand + (kBand - kButton) / 2;
constexpr int kStopLeft = kBandEnd + 10;
// Leaves a gap of 5 px after the stop button. The "between the buttons" case presses 2 px into
// that gap, so narrowing it to 2 or less would move that press onto the preview button.
constexpr int kPreviewLeft = kStopLeft + kButton + 5;

// Artist, album, year and genre text are the same for every song, so a test's order or choice can
// only come from the title, the file or the track it passes.
TSongPtr makeTitledSong(const QString& title, const QString& file, const QString& track = QString()) {
  return std::make_shared<TSong>(title, QStringLiteral("Artist"), QStringLiteral("Album"), file, QString(),
                                 QStringLiteral("2001"), track, QStringLiteral("Music"), 100, 0);
}

// A library browser row of sub-items, each with its songs; owns the sub-items.
struct BrowserRow {
  TQuivListItem row{QStringLiteral("Artist")};
  // The name is both the sub-item's own and its key in the row. The returned pointer is for
  // looking up its index afterwards; the caller must not delete it.
  TQuivListSubItem* add(const QString& name, const QList<TSongPtr>& songs, bool various = false) {
    auto* sub = new TQuivListSubItem(name);
    sub->Songs = songs;
    sub->Various = various;
    row.SubItems.AddObject(name, sub);
    return sub;
  }
};

// Records the calls instead of playing anything: the songs in the order they were started, and how
// often a stop was asked for.
class PreviewDouble : public SongPreview {
 public:
  void StartSongPreview(const TSongPtr& song) override { started.push_back(song); }
  void StopSongPreview() override { ++stops; }
  std::vector<TSongPtr> started;
  int stops = 0;
};

// Counts occurrences of a piece of text, not whole lines, so a short piece also matches inside
// longer ones: "timer to 50" would be found in "timer to 500" as well.
int logCount(const QString& line) { return Log::memory().toText().count(line); }

// Joins title and track without a separator, so title "x" with track "02. " reads "x02. ". An
// empty control hands out a null list, which becomes an empty QStringList here.
QStringList titles(TQuivSongControl& control) {
  QStringList list;
  if (auto songs = control.GetSongsAsList()) {
    for (const TSongPtr& song : *songs) list << song->GetTitle() + song->GetTrack();
  }
  return list;
}

class SongList : public ::testing::Test {
 protected:
  // Skin, button pictures, preview receiver and background are all in place before the window is
  // shown and the first grab paints, so each test starts from a control that has painted once with
  // its final look.
  SongList() {
    qRegisterMetaType<TSongPtr>();
    window.resize(kListWidth, kListHeight);
    control.setGeometry(0, 0, kListWidth, kListHeight);
    control.SetShowClock(false);
    apply(control);
    control.SetPictureStop(solid(kButton, kButton, Qt::red));
    control.SetPicturePreview(solid(kButton, kButton, Qt::green));
    control.SetSongPreview(&preview);
    control.SetBackgroundImage(solid(1000, 1000, kBackground));
    window.show();
    control.grab();  // the first paint makes the drawing resources
  }

  // Lists songs from one sub-item.
  void list(const QList<TSongPtr>& songs, bool grouped = false) {
    // Each call adds one more sub-item to the same row and lists that one alone. The names count
    // up (Album0, Album1, ...), and songs from earlier calls stay in the row without being listed.
    auto* sub = browser.add(QStringLiteral("Album%1").arg(browser.row.SubItems.Count()), songs);
    control.SetSongs(&browser.row, browser.row.SubItems.IndexOfObject(sub), grouped);
  }

  // Members are built from the top and destroyed from the bottom. The data directory is therefore
  // there before any control and goes last, and the control goes before the window that is its Qt
  // parent, so the window never tries to delete a member.
  ScopedDataDir data;
  QWidget window;
  TQuivSongControl control{&window};
  PreviewDouble preview;
  BrowserRow browser;
};

TEST_F(SongList, AllSubItemsAreSortedTogetherAndTheLastSaysWhetherTheSourceIsVarious) {
  // The first sub-item always gets the opposite flag, so a control that took the flag from the
  // first one, or from either of the two, would fail one of the passes.
  for (bool lastVarious : {false, true}) {
    BrowserRow row;
    row.add(QStringLiteral("A"), {makeTitledSong("Delta", "/m/d.mp3"), makeTitledSong("Alpha", "/m/a.mp3")},
            !lastVarious);
    row.add(QStringLiteral("B"), {makeTitledSong("Charlie", "/m/c.mp3"), makeTitledSong("Bravo", "/m/b.mp3")},
            lastVarious);
    // Index -1 lists the songs of all sub-items as one sorted list; an index from 0 up, as the
    // fixture's list() passes, picks a single sub-item.
    control.SetSongs(&row.row, -1, true);
    EXPECT_EQ(titles(control), QStringList({"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(control.Count(), 4);
    EXPECT_EQ(control.SourceVarious, lastVarious);
    control.SetSongs(nullptr, 0, true);  // before the row goes
  }
}

TEST_F(SongList, ANullRowEmptiesTheListQuietly) {
  list({makeTitledSong("One", "/m/1.mp3"), makeTitledSong("Two", "/m/2.mp3")});
  // Checked while there are songs, so that the missing tab focus further down is known to come
  // from emptying the list.
  EXPECT_TRUE(control.focusPolicy() & Qt::TabFocus);
  // Created after the listing above, so only a signal caused by the null row would be counted.
  QSignalSpy changed(&control, &TQuivSongControl::OnItemChanged);
  control.SetSongs(nullptr, 0, false);
  EXPECT_EQ(control.Count(), 0);
  EXPECT_FALSE(control.focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(control.GetSongsAsList(), nullptr);
  EXPECT_EQ(control.GetSelectedSong(), nullptr);
  EXPECT_TRUE(control.Tree().GetAllSongs().isEmpty());
}

TEST_F(SongList, TrackTextsSortAsTexts) {
  control.SetShowTrackNumbers(true);
  list({makeTitledSong("x", "/m/9.mp3", "9. "), makeTitledSong("x", "/m/10.mp3", "10. "),
        makeTitledSong("x", "/m/02.mp3", "02. "), makeTitledSong("x", "/m/none.mp3", "")});
  // Compared character by character, not as numbers: "10. " comes before "9. " because '1' is
  // below '9', and "02. " leads both through its '0'. The song without a track is first. All
  // titles are equal, so they have no say.
  EXPECT_EQ(titles(control), QStringList({"x", "x02. ", "x10. ", "x9. "}));
}

TEST_F(SongList, TitlesSortAsTheLocaleComparesThemWithTheEmptyTitleFirst) {
  QList<TSongPtr> songs;
  const QStringList texts = {"beta", "Beta", "alpha", "", "Älpha", "zeta", "10 Songs", "9 Songs", "éclair"};
  for (const QString& text : texts)
    songs << makeTitledSong(text, "/m/" + QString::number(songs.size()) + ".mp3");
  list(songs);
  // The expected order comes from the control's own TitleCompare, because where "Älpha" or
  // "éclair" lands depends on the locale of the machine. Only the empty title's place at the front
  // is fixed by the test itself.
  QList<TSongPtr> expected = songs;
  std::sort(expected.begin(), expected.end(),
            [](const TSongPtr& a, const TSongPtr& b) { return TQuivSongControl::TitleCompare(*a, *b) < 0; });
  QStringList expectedTitles;
  for (const TSongPtr& song : expected) expectedTitles << song->GetTitle();
  EXPECT_EQ(titles(control), expectedTitles);
  EXPECT_EQ(titles(control).first(), QString());
}

TEST_F(SongList, ListsInOrderOrOutOfOrderAtOneEndSortAsTheLocaleComparesThem) {
  struct Case {
    const char* name;
    bool byTrack;
    QStringList texts;
  };
  // The disorder sits in the last or first pair, next to lists already in order, so a sort that
  // skips work on ordered input has to look at both ends to pass.
  const Case cases[] = {
      {"titles in order", false, {"", "Alpha", "Bravo", "Charlie", "Delta"}},
      {"the last two titles swapped", false, {"Alpha", "Bravo", "Delta", "Charlie"}},
      {"the first two titles swapped", false, {"Bravo", "Alpha", "Charlie", "Delta"}},
      {"an empty title last", false, {"Alpha", "Bravo", ""}},
      {"tracks in order", true, {"", "01. ", "02. ", "10. "}},
      {"the last track out of order", true, {"01. ", "10. ", "02. "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control.SetShowTrackNumbers(c.byTrack);
    QList<TSongPtr> songs;
    for (const QString& text : c.texts) {
      const QString file = "/m/" + QString::number(songs.size()) + ".mp3";
      // The text under test goes into one field only: by track every title is "x", by title every
      // track is empty. Joining title and track below thus gives a comparable text in both modes.
      songs << (c.byTrack ? makeTitledSong("x", file, text) : makeTitledSong(text, file));
    }
    list(songs);
    QList<TSongPtr> expected = songs;
    std::sort(expected.begin(), expected.end(), [&](const TSongPtr& a, const TSongPtr& b) {
      return (c.byTrack ? TQuivSongControl::TrackCompare(*a, *b) : TQuivSongControl::TitleCompare(*a, *b)) < 0;
    });
    QStringList expectedTexts;
    for (const TSongPtr& song : expected) expectedTexts << song->GetTitle() + song->GetTrack();
    EXPECT_EQ(titles(control), expectedTexts);
  }
}

TEST_F(SongList, TheSelectKeyChoosesTheSelectedSongAsTheGuestsPick) {
  const TSongPtr song = makeTitledSong("One", "/m/1.mp3");
  // Set beforehand so that the choice has something to clear: a song picked by hand must stop
  // counting as a random one.
  song->SetRandomSong(true);
  list({song});
  QSignalSpy chosen(&control, &TQuivSongControl::OnItemSelected);
  QTest::keyClick(&control, Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(1).value<TSongPtr>(), song);
  // The signal's third argument is true for a choice made with the key; the second one carries the
  // song.
  EXPECT_TRUE(chosen.at(0).at(2).toBool());
  EXPECT_FALSE(song->IsRandomSong());

  control.SetSongs(nullptr, 0, false);
  QTest::keyClick(&control, Qt::Key_Return);
  EXPECT_EQ(chosen.count(), 1) << "an empty list drops keys";
}

TEST_F(SongList, KeypadEnterChoosesTheSelectedSongOnceAndKeepsItFromTheWindow) {
  const TSongPtr song = makeTitledSong("One", "/m/1.mp3");
  list({song});
  QSignalSpy chosen(&control, &TQuivSongControl::OnItemSelected);
  int handedOn = 0;
  // OnKeyDown belongs to the base list and is how a key travels on to the window. Return and
  // keypad Enter are different Qt keys, so this one needs its own check that the list both chooses
  // and keeps it.
  QObject::connect(&control, &TQuivListControl::OnKeyDown,
                   [&](TQuivListControl*, int&, Qt::KeyboardModifiers) { ++handedOn; });
  QTest::keyClick(&control, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(1).value<TSongPtr>(), song);
  EXPECT_EQ(handedOn, 0) << "the window would choose it a second time";
}

TEST_F(SongList, AnEmptyOrUpdatingListStillHandsItsKeysToTheWindow) {
  for (bool updating : {false, true}) {
    SCOPED_TRACE(updating ? "updating" : "empty");
    if (updating) {
      list({makeTitledSong("One", "/m/1.mp3")});
      control.BeginUpdate();
    } else {
      control.SetSongs(nullptr, 0, false);
    }
    QSignalSpy chosen(&control, &TQuivSongControl::OnItemSelected);
    std::vector<std::pair<int, Qt::KeyboardModifiers>> seen;
    const QMetaObject::Connection handedOn = QObject::connect(
        &control, &TQuivListControl::OnKeyDown,
        [&](TQuivListControl*, int& key, Qt::KeyboardModifiers modifiers) { seen.emplace_back(key, modifiers); });
    // One shortcut that means nothing to the list, and the select key, which would choose a song
    // if the list were neither empty nor updating.
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_N, Qt::ControlModifier},
                                                           {Qt::Key_Return, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
      // Built by hand instead of with QTest::keyClick because the accepted flag is read after
      // delivery. Qt offers a key to the parent widget only while it is left unaccepted.
      QKeyEvent event(QEvent::KeyPress, key, modifiers);
      QCoreApplication::sendEvent(&control, &event);
      EXPECT_FALSE(event.isAccepted()) << "and on to the window's own key event";
    }
    // The lambda writes into this pass's vector by reference. Left connected, it would write into
    // a destroyed one during the next pass.
    QObject::disconnect(handedOn);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, int(Qt::Key_N));
    EXPECT_EQ(seen[0].second, Qt::ControlModifier);
    EXPECT_EQ(seen[1].first, int(Qt::Key_Return));
    EXPECT_EQ(chosen.count(), 0);
    if (updating) control.EndUpdate();
  }
}

TEST_F(SongList, TheSelectCommandQueuesWhereverThePointerIsAndNeedsASelection) {
  const TSongPtr song = makeTitledSong("One", "/m/1.mp3");
  list({song});
  // Puts the pointer well outside the window, over no row. A double click needs a row under it,
  // but the command must go by the selection alone.
  QCursor::setPos(window.mapToGlobal(QPoint(-500, -500)));
  QSignalSpy chosen(&control, &TQuivSongControl::OnItemSelected);
  QSignalSpy doubleClicked(&control, &TQuivSongControl::OnDblClick);
  // The command reports through both signals, the choice and the double click; with nothing
  // selected it sends neither.
  control.SelectSong();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(1).value<TSongPtr>(), song);
  EXPECT_EQ(doubleClicked.count(), 1);

  control.SetSongs(nullptr, 0, false);
  control.SelectSong();
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(SongList, ClicksChooseOnlyOnARowAndASingleClickOnlyWhenAskedFor) {
  // Two songs are listed, so rows cover kBand up to kBand + 2 * kRow. An offset of 10 lands inside
  // the first row, the second row, or the empty space just below them.
  const struct {
    const char* name;
    bool singleClickSelect;
    bool doubleClick;
    int y;
    int picks;
  } cases[] = {
      {"single click off", false, false, kBand + 10, 0},
      {"single click on", true, false, kBand + kRow + 10, 1},
      {"single click on, below the last row", true, false, kBand + 2 * kRow + 10, 0},
      {"double click on a row", false, true, kBand + 10, 1},
      {"double click below the last row", false, true, kBand + 2 * kRow + 10, 0},
      {"double click in the top band", false, true, 10, 0},
  };
  const TSongPtr first = makeTitledSong("A", "/m/a.mp3");
  const TSongPtr second = makeTitledSong("B", "/m/b.mp3");
  list({first, second});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    control.SingleClickSelect = c.singleClickSelect;
    QSignalSpy chosen(&control, &TQuivSongControl::OnItemSelected);
    QSignalSpy clicked(&control, &TQuivSongControl::OnClick);
    const QPoint at(kListWidth / 2, c.y);
    if (c.doubleClick) {
      QTest::mouseDClick(&control, Qt::LeftButton, {}, at);
    } else {
      QTest::mouseClick(&control, Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(chosen.count(), c.picks);
    // OnClick follows the pick, not the mouse: with single click selection off, even a click right
    // on a row must not send it. Double clicks are left out because they are judged by
    // OnItemSelected only.
    if (!c.doubleClick) {
      EXPECT_EQ(clicked.count(), c.picks);
    }
    if (c.picks == 1) {
      // The row under the pointer is the one chosen.
      const TSongPtr expected = c.y < kBand + kRow ? first : second;
      EXPECT_EQ(chosen.at(0).at(1).value<TSongPtr>(), expected);
    }
  }
}

TEST_F(SongList, ThePreviewButtonsReactOnlyStrictlyInsideAndNeverPreviewAVideo) {
  // A button covers x from its left edge to left + 20, and both of these borders count as outside,
  // as does the top one. The file's extension decides the video cases: .avi never starts a
  // preview, yet stop still works with it.
  const struct {
    const char* name;
    const char* file;
    QPoint at;
    int starts;
    int stops;
  } cases[] = {
      {"inside preview", "/m/a.mp3", {kPreviewLeft + 5, kButtonTop + 5}, 1, 0},
      {"preview left edge", "/m/a.mp3", {kPreviewLeft, kButtonTop + 5}, 0, 0},
      {"preview top edge", "/m/a.mp3", {kPreviewLeft + 5, kButtonTop}, 0, 0},
      {"preview right edge", "/m/a.mp3", {kPreviewLeft + kButton, kButtonTop + 5}, 0, 0},
      {"preview of a video", "/m/a.avi", {kPreviewLeft + 5, kButtonTop + 5}, 0, 0},
      {"inside stop", "/m/a.mp3", {kStopLeft + 5, kButtonTop + 5}, 0, 1},
      {"stop with a video", "/m/a.avi", {kStopLeft + 5, kButtonTop + 5}, 0, 1},
      {"between the buttons", "/m/a.mp3", {kStopLeft + kButton + 2, kButtonTop + 5}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so the counts start at zero.
    PreviewDouble calls;
    control.SetSongPreview(&calls);
    const TSongPtr song = makeTitledSong("A", QString::fromUtf8(c.file));
    list({song});
    QTest::mousePress(&control, Qt::LeftButton, {}, c.at);
    QTest::mouseRelease(&control, Qt::LeftButton, {}, c.at);
    EXPECT_EQ(int(calls.started.size()), c.starts);
    if (c.starts == 1) {
      EXPECT_EQ(calls.started.front(), song);
    }
    EXPECT_EQ(calls.stops, c.stops);
  }
}

TEST_F(SongList, PressesAreIgnoredDuringAFolderScanOrAnUpdate) {
  const TSongPtr song = makeTitledSong("A", "/m/a.mp3");
  list({song});
  const QPoint inPreview(kPreviewLeft + 5, kButtonTop + 5);
  for (bool scanning : {true, false}) {
    SCOPED_TRACE(scanning ? "scan" : "update");
    if (scanning) {
      LibraryScanMode = 2;
    } else {
      control.BeginUpdate();
    }
    QTest::mousePress(&control, Qt::LeftButton, {}, inPreview);
    QTest::mouseRelease(&control, Qt::LeftButton, {}, inPreview);
    EXPECT_TRUE(preview.started.empty());
    // The scan mode is a global that outlives this fixture, so it is put back before anything else
    // can run with it.
    LibraryScanMode = 0;
    if (!scanning) control.EndUpdate();
  }
  // The same press as in both passes, so their silence is shown to come from the scan and the
  // update and not from a spot that misses the button.
  QTest::mousePress(&control, Qt::LeftButton, {}, inPreview);
  EXPECT_EQ(preview.started.size(), 1u) << "and work again afterwards";
}

TEST_F(SongList, AnEndUpdateOfAnOuterBracketIsIgnoredAndLogged) {
  list({makeTitledSong("A", "/m/a.mp3")});
  Log::memory().clear();
  // Three brackets deep. The first two EndUpdate calls only lower the count (3 to 2, 2 to 1) and
  // log that they were ignored; the third brings it to 0, ends the update and logs no such line.
  for (int i = 0; i < 3; ++i) control.BeginUpdate();
  control.EndUpdate();
  control.EndUpdate();
  EXPECT_TRUE(control.Updating);
  EXPECT_EQ(logCount(QStringLiteral("Song: Ignoring EndUpdate()")), 2);
  EXPECT_EQ(logCount(QStringLiteral("Song: BeginUpdate(). count=<3>")), 1);
  control.EndUpdate();
  EXPECT_FALSE(control.Updating);
  EXPECT_EQ(logCount(QStringLiteral("Song: Ignoring EndUpdate()")), 2);
}

TEST_F(SongList, SongsOfOneTitleHaveARowEachAndEachCanBeChosen) {
  const TSongPtr first = makeTitledSong("Intro", "/m/1-intro.mp3");
  const TSongPtr second = makeTitledSong("Intro", "/m/2-intro.mp3");
  // Title and path match the second song in all but case, so a lookup by title, or by path without
  // regard to case, would return the wrong one of the two.
  const TSongPtr twin = makeTitledSong("intro", "/m/2-INTRO.mp3");  // differs from second only in case
  list({first, second, twin}, true);
  const TLibrary* library = control.Tree().GetCurrentLibrary();
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(library->Items.Count(), 3);
  EXPECT_EQ(control.Count(), 3);
  QSignalSpy chosen(&control, &TQuivSongControl::OnItemSelected);
  for (const TSongPtr& song : {second, twin, first}) {
    control.MarkSong(song);
    const int row = library->SelectedRow;
    EXPECT_EQ(library->Items.Objects(row)->Name, song->GetTitle()) << "the caption stays the title";
    EXPECT_EQ(control.GetSelectedSong(), song);
    control.SelectSong();
    // The spy collects over all three passes, so the latest entry is the one that belongs to this
    // song.
    EXPECT_EQ(chosen.last().at(1).value<TSongPtr>(), song);
  }
  EXPECT_TRUE(control.Grouped());
}

TEST_F(SongList, TheSelectedSongFollowsTheSelectionWhileTheListIsHidden) {
  TQuivSongControl hidden;  // never shown, never painted
  apply(hidden);
  BrowserRow row;
  const QList<TSongPtr> songs = {makeTitledSong("A", "/m/a.mp3"), makeTitledSong("B", "/m/b.mp3"),
                                 makeTitledSong("C", "/m/c.mp3")};
  row.add(QStringLiteral("Album"), songs);
  hidden.SetSongs(&row.row, 0, false);
  // Listing alone selects the first song, with no paint needed to settle the selection.
  EXPECT_EQ(hidden.GetSelectedSong(), songs[0]);
  hidden.MarkSong(songs[2]);
  EXPECT_EQ(hidden.GetSelectedSong(), songs[2]);
  QSignalSpy chosen(&hidden, &TQuivSongControl::OnItemSelected);
  hidden.SelectSong();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(1).value<TSongPtr>(), songs[2]);
  // The row is declared after this control and so is destroyed first; emptying the list here keeps
  // the control from outliving songs it still lists.
  hidden.SetSongs(nullptr, 0, false);
}

TEST_F(SongList, AnIdleListTicksOnceASecondAndAPressOrReleaseSpeedsItUp) {
  control.SetPaintInterval(50);
  // Cleared before the listing, because the switch to the idle interval that is counted below is
  // logged while the songs are being listed.
  Log::memory().clear();
  list({makeTitledSong("A", "/m/a.mp3")});
  EXPECT_EQ(control.PaintTimer().interval(), 1000);
  EXPECT_EQ(logCount(QStringLiteral("SongControl: Setting paint timer to 1000")), 1);
  QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(100, kBand + 10));
  EXPECT_EQ(logCount(QStringLiteral("SongControl::MouseDown: Setting paint timer to 50")), 1);
  QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(100, kBand + 10));
  EXPECT_EQ(logCount(QStringLiteral("SongControl::MouseUp: Setting paint timer to 50")), 1);
  EXPECT_EQ(control.PaintTimer().interval(), 50);
  // With nothing left to animate, one paint is enough to fall back from the quick 50 ms to the
  // idle second.
  control.Paint();
  EXPECT_EQ(control.PaintTimer().interval(), 1000);
}

TEST(SongListRowHeight, FollowsTheDetailLineAndTheScale) {
  const struct {
    float scale;
    bool ratings;
    bool playCount;
    // A row is 50 high, or 65 with a detail line. Ratings and play count share that one line, so
    // both together at 1.5 give 97 (97.5 with the fraction dropped), not the height of two lines.
    // At 0.7, 45.5 becomes 45.
    int height;
  } cases[] = {{1.0f, false, false, 50}, {1.0f, true, false, 65}, {1.0f, false, true, 65},
               {1.5f, false, false, 75}, {1.5f, true, true, 97},  {0.7f, true, false, 45}};
  for (const auto& c : cases) {
    TQuivSongControl control;
    // The height follows the second factor; the first stays at 1 throughout.
    control.SetScaleFactor(1.0f, c.scale);
    control.SetRatings(c.ratings);
    control.SetShowPlayCount(c.playCount);
    EXPECT_EQ(control.CalculateItemHeight(), c.height) << c.scale;
  }
}

}  // namespace

TEST_F(SongList, SongsListedWithThePaintInTheNextTurnShowAsSetSongsShowsThem) {
  // The paint left for the next turn, and a SetSongs before it comes.
  for (const bool listedAgainBefore : {false, true}) {
    SCOPED_TRACE(listedAgainBefore);
    BrowserRow row;
    row.add(QStringLiteral("A"), {makeTitledSong("Delta", "/m/d.mp3"), makeTitledSong("Alpha", "/m/a.mp3")});
    control.SetSongs(nullptr, 0, false);
    const QImage emptyList = control.grab().toImage();
    QSignalSpy changed(&control, &TQuivSongControl::OnItemChanged);

    // The songs, their order and the count are there as soon as this returns. The paint and
    // OnItemChanged wait for the event loop, so until then a grab still gives the picture of the
    // empty list.
    control.SetSongsPaintingNextTurn(&row.row, 0, false);
    EXPECT_EQ(titles(control), QStringList({"Alpha", "Delta"}));
    EXPECT_EQ(control.Count(), 2);
    EXPECT_TRUE(control.IsPaintingNextTurn());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(control.grab().toImage(), emptyList) << "nothing painted yet";
    if (listedAgainBefore) {
      // A plain SetSongs takes over from the waiting paint: it clears the pending state and sends
      // OnItemChanged at once.
      control.SetSongs(&row.row, 0, false);
      EXPECT_FALSE(control.IsPaintingNextTurn());
      EXPECT_EQ(changed.count(), 1);
    }
    // Returns immediately when the list was set again above, since nothing is pending then. That
    // pass relies on the witness below to let the event loop run long enough for a leftover paint
    // to show up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.IsPaintingNextTurn(); }, 20000));
    // A list of its own listed the same way after: once it has painted, any paint left before has come.
    TQuivSongControl witness{&window};
    witness.SetSongsPaintingNextTurn(&row.row, 0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !witness.IsPaintingNextTurn(); }, 20000));
    witness.SetSongs(nullptr, 0, false);
    // A paint left over from before is dropped: one change is told, whichever way.
    EXPECT_EQ(changed.count(), 1);
    const QImage deferred = control.grab().toImage();
    EXPECT_NE(deferred, emptyList);
    // Lists the same songs the direct way, to compare the two pictures pixel for pixel.
    control.SetSongs(&row.row, 0, false);
    EXPECT_EQ(control.grab().toImage(), deferred);
    control.SetSongs(nullptr, 0, false);  // before the row goes
  }
}
