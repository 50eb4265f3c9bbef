#include "controls/TQuivLibraryControl.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>

#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "core/LibraryScanMode.h"
#include "platform/log/Log.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/support/ControlSeams.h"

namespace {
TSongPtr song(const char* title, const char* artist, const char* album, const char* path, const char* root) {
  return std::make_shared<TSong>(title, artist, album, path, "Rock", "1999", "1", root, 0, 0);
}

// Makes cover threads that hold until the test releases them, and counts them.
class HeldCoverThreads : public CoverThreadFactory {
 public:
  std::unique_ptr<QThread> MakeCoverThread() override {
    ++made;
    return std::unique_ptr<QThread>(QThread::create([this] {
      release.acquire();
      ended = true;
    }));
  }
  int made = 0;
  std::atomic<bool> ended{false};
  QSemaphore release;
};

// A browser in a parent window, painted once so it counts as initialised.
struct Browser {
  QWidget window;
  TQuivLibraryControl* control = new TQuivLibraryControl(&window);
  QStringList selections;

  Browser() {
    window.resize(400, 600);
    control->resize(400, 600);
    control->grab();
    QObject::connect(control, &TQuivListControl::OnSubItemSelected,
                     [this](TQuivListControl*, TQuivListItem* row, int, bool) {
                       selections << (row ? row->Name : QStringLiteral("<none>"));
                     });
  }
  TBrowseTree& tree() { return control->Tree(); }
  // Sub-libraries All, Rock, Pop; Rock and Pop shown in All.
  void fill(bool withPop = true) {
    tree().AddSubLibrary("All", -1);
    tree().AddSubLibrary("Rock", -1);
    tree().AddSubLibrary("Pop", -1);
    tree().AddSong("Zefra", "LIVE AT HOME", song("Intro", "Zefra", "LIVE AT HOME", "/m/r/1.mp3", "Rock"));
    tree().AddSong("Lamps, The", "Coastline", song("Alive", "Lamps, The", "Coastline", "/m/r/2.mp3", "Rock"));
    tree().AddSong("Quartz", "Gold", song("Deliver", "Quartz", "Gold", "/m/p/3.mp3", "Pop"));
    tree().ShowSubLibrary(1, true);
    if (withPop) tree().ShowSubLibrary(2, true);
    tree().SetSubLibrary(1);
    ExpectTreeConsistent(tree());
    selections.clear();
  }
};

QStringList titles(const QList<TSongPtr>& songs) {
  QStringList result;
  for (const TSongPtr& s : songs) result << s->GetTitle();
  result.sort();
  return result;
}
}  // namespace

TEST(TQuivLibraryControl, FindSongsMatchingSearchesShownSongsIgnoringCase) {
  Browser b;
  b.fill(false);
  struct Case {
    bool allSongs;
    const char* text;
    QStringList found;
  } cases[] = {
      {false, "live", {"Alive", "Intro"}},  // the title Alive, the album LIVE AT HOME
      {false, "", {}},
      {false, "1999", {"Alive", "Intro"}},
      {false, "quartz", {}},  // Pop is not shown in All
      {true, "quartz", {"Deliver"}},
  };
  for (const Case& c : cases) {
    QList<TSongPtr> found;
    b.control->FindSongsMatching(c.allSongs, c.text, found);
    EXPECT_EQ(titles(found), c.found) << c.text << " " << c.allSongs;
    ExpectTreeConsistent(b.tree());
  }
}

// The lists a search goes through are gathered again for every search and
// preparation: a sub-library shown or hidden between them, or a search of
// every song between two of "All", counts at once, and nothing is found twice.
TEST(TQuivLibraryControl, EachSearchAndPreparationGoesThroughTheLibraryAsItIsThen) {
  Browser b;
  b.fill(false);
  struct Step {
    int showPop;  // -1: as it is; 0 or 1: Pop hidden or shown in All first
    bool allSongs;
    const char* text;
    qsizetype prepared;  // what PrepareSearch(allSongs) answers first
    QStringList found;
  } steps[] = {
      {-1, false, "e", 2, {"Alive", "Intro"}},
      {1, false, "e", 3, {"Alive", "Deliver", "Intro"}},
      {-1, true, "quartz", 3, {"Deliver"}},
      {0, false, "e", 2, {"Alive", "Intro"}},
      {-1, false, "quartz", 2, {}},
      {-1, true, "e", 3, {"Alive", "Deliver", "Intro"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(
        QStringLiteral("%1 %2 %3").arg(step.showPop).arg(step.allSongs).arg(step.text).toStdString());
    if (step.showPop >= 0) b.tree().ShowSubLibrary(2, step.showPop == 1);
    EXPECT_EQ(b.control->PrepareSearch(step.allSongs), step.prepared);
    QList<TSongPtr> found;
    b.control->FindSongsMatching(step.allSongs, step.text, found);
    EXPECT_EQ(titles(found), step.found);
  }
}

TEST(TQuivLibraryControl, NestedUpdatesEndOnceAndStartTheCoverThreadOnlyWithCovers) {
  Browser b;
  HeldCoverThreads threads;
  int& made = threads.made;
  std::atomic<bool>& ended = threads.ended;
  QSemaphore& release = threads.release;
  b.control->SetCoverThreadFactory(&threads);
  b.control->SetShowCovers(false);
  b.control->BeginUpdate();
  b.control->EndUpdate();
  EXPECT_EQ(made, 0);

  b.control->SetShowCovers(true);
  b.control->BeginUpdate();
  b.control->BeginUpdate();
  Log::memory().clear();
  b.control->EndUpdate();
  EXPECT_TRUE(b.control->IsUpdating());
  EXPECT_TRUE(Log::memory().toText().contains("Library: Ignoring EndUpdate()"));
  EXPECT_EQ(made, 0);
  b.control->EndUpdate();
  EXPECT_FALSE(b.control->IsUpdating());
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(b.control->IsCoverThreadRunning());
  // Painting leaves the cover thread alone.
  b.control->grab();
  EXPECT_TRUE(b.control->IsCoverThreadRunning());
  EXPECT_EQ(made, 1);

  // Stopping waits until the thread has ended, however long that takes.
  QTimer::singleShot(0, [&] { release.release(); });
  b.control->BeginUpdate();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(b.control->IsCoverThreadRunning());
  b.control->EndUpdate();
  EXPECT_EQ(made, 2);
  release.release();
}

TEST(TQuivLibraryControl, KeysAndStripSwitchShownSubLibrariesWithWrap) {
  Browser b;
  b.fill();
  struct Step {
    const char* key;  // or "tap:x" at the bottom strip
    int expected;
  } steps[] = {{"Right", 2},   {"Right", 1},   {"Left", 2}, {"tap:20", 1},
               {"tap:200", 1}, {"tap:390", 2}, {"Up", 2}};
  b.control->BottomHeight = 40;
  b.control->BottomLeftWidth = 10;
  b.control->BottomRightWidth = 5;
  for (const Step& step : steps) {
    const QString key = step.key;
    if (key.startsWith("tap:")) {
      EXPECT_TRUE(b.control->SubLibraryStripTap(key.mid(4).toInt(), 590));
    } else {
      b.control->SubLibraryKey(key);
    }
    EXPECT_EQ(b.tree().GetSelectedSubLibrary(), step.expected) << step.key;
    ExpectTreeConsistent(b.tree());
  }
  EXPECT_FALSE(b.control->SubLibraryStripTap(20, 100));

  // With one sub-library shown nothing switches, but the song list empties.
  b.tree().ShowSubLibrary(2, false);
  b.tree().SetSubLibrary(1);
  b.selections.clear();
  b.control->SubLibraryKey("Right");
  ExpectTreeConsistent(b.tree());
  EXPECT_EQ(b.tree().GetSelectedSubLibrary(), 1);
  EXPECT_EQ(b.selections, QStringList{"<none>"});
}

TEST(TQuivLibraryControl, RandomPicksGiveUpOnEmptySources) {
  Browser b;
  b.fill(false);
  LastOfBound random;
  b.control->SetRandomSource(&random);
  // Rock holds two audio songs and no video: two tries, then none.
  EXPECT_EQ(b.control->RandomSelectMovie(true), nullptr);
  EXPECT_EQ(random.draws, 2 * 3);  // row, sub-item and song per try
  EXPECT_NE(b.control->RandomSelectSong(true), nullptr);
  ExpectTreeConsistent(b.tree());

  Browser empty;
  empty.tree().AddSubLibrary("All", -1);
  empty.tree().AddSong("Zefra", "Gold", song("Intro", "Zefra", "Gold", "/m/r/1.mp3", "Rock"));
  empty.tree().SetSubLibrary(1);
  EXPECT_EQ(empty.control->RandomSelectSubCategory(false), nullptr);
  EXPECT_NE(empty.control->RandomSelectSubCategory(true), nullptr);
  ExpectTreeConsistent(empty.tree());
}

TEST(TQuivLibraryControl, AWaitForTheCoverThreadNestedInAnotherEndsBoth) {
  Browser b;
  HeldCoverThreads threads;
  QSemaphore& release = threads.release;
  b.control->SetCoverThreadFactory(&threads);
  b.control->SetShowCovers(true);
  b.control->BeginUpdate();
  b.control->EndUpdate();
  ASSERT_TRUE(b.control->IsCoverThreadRunning());
  // While the exit waits, a timer asks for the same thread to stop and waits as well.
  bool nestedReturned = false;
  QTimer::singleShot(0, [&] {
    release.release();
    b.control->StopAndWaitForCoverThread();
    nestedReturned = true;
  });
  b.control->StopAndWaitForCoverThread();
  EXPECT_TRUE(nestedReturned);
  EXPECT_FALSE(b.control->IsCoverThreadRunning());
}

TEST(TQuivLibraryControl, AnEmptiedSubLibraryGivesWayToAllAndSwitchingCountsFromThere) {
  // The shown sub-library (Pop, between Rock and Jazz) loses its last song
  // inside an update; then one key press switches from "All".
  const struct {
    const char* key;
    int expected;
  } cases[] = {{"Right", 1}, {"Left", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Browser b;
    b.fill();
    b.tree().AddSubLibrary("Jazz", -1);
    b.tree().AddSong("Mingus", "Ah Um", song("Fables", "Mingus", "Ah Um", "/m/j/4.mp3", "Jazz"));
    b.tree().ShowSubLibrary(3, true);
    b.tree().SetSubLibrary(2);
    const TSongPtr last = b.tree().GetSong("/m/p/3.mp3");
    ASSERT_TRUE(last);

    b.control->BeginUpdate();
    EXPECT_TRUE(b.tree().RemoveSong(last, true));
    b.control->EndUpdate();
    ExpectTreeConsistent(b.tree());
    EXPECT_EQ(b.tree().GetSelectedSubLibrary(), 0);
    EXPECT_EQ(b.tree().GetCurrentLibrary(), b.tree().GetLibraries().Objects(0));

    b.control->SubLibraryKey(c.key);
    EXPECT_EQ(b.tree().GetSelectedSubLibrary(), c.expected);
    EXPECT_EQ(b.tree().GetCurrentLibrary(), b.tree().GetLibraries().Objects(c.expected));
    ExpectTreeConsistent(b.tree());
  }
}

namespace {
// Ends an update in turns on a browser of its own and waits for all of them:
// the steps of any end in turns started before have come by then.
void endAnotherUpdateInTurns() {
  Browser witness;
  witness.fill();
  witness.tree().SetSelection(0, 0);
  witness.control->BeginUpdate();
  witness.control->EndUpdateInTurns();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !witness.control->IsEndingInTurns(); }, 20000));
}

// A filled browser with its first row open, covers shown by held cover
// threads, inside an update that nothing has selected in yet.
void beginUpdateShowingCovers(Browser& b, HeldCoverThreads& threads) {
  b.fill();
  b.tree().SetSelection(0, 0);
  b.control->SetCoverThreadFactory(&threads);
  b.control->SetShowCovers(true);
  b.control->BeginUpdate();
  b.selections.clear();
}
}  // namespace

TEST(TQuivLibraryControl, AnUpdateEndedInTurnsOpensTheRowThenStartsTheCoverThreadEachInATurnOfItsOwn) {
  Browser b;
  HeldCoverThreads threads;
  beginUpdateShowingCovers(b, threads);
  QList<int> threadsAtSelection;
  QObject::connect(b.control, &TQuivListControl::OnSubItemSelected,
                   [&](TQuivListControl*, TQuivListItem*, int, bool) { threadsAtSelection << threads.made; });

  b.control->EndUpdateInTurns();
  // The browser's own frame at once; the rest waits for the event loop.
  EXPECT_FALSE(b.control->IsUpdating());
  EXPECT_TRUE(b.control->IsEndingInTurns());
  EXPECT_TRUE(b.selections.isEmpty());
  EXPECT_EQ(threads.made, 0);
  const TLibrary* shown = b.tree().GetCurrentLibrary();
  ASSERT_GE(shown->SelectedRow, 0);
  const QString openRow = shown->Items.Objects(shown->SelectedRow)->Name;

  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.control->IsEndingInTurns(); }, 20000));
  EXPECT_EQ(b.selections, QStringList({openRow}));
  EXPECT_EQ(threadsAtSelection, QList<int>({0})) << "the cover thread starts in a later turn";
  EXPECT_EQ(threads.made, 1);
  EXPECT_TRUE(b.control->IsCoverThreadRunning());
  endAnotherUpdateInTurns();
  EXPECT_EQ(b.selections.size(), 1);
  EXPECT_EQ(threads.made, 1);
  threads.release.release();
  b.control->StopAndWaitForCoverThread();
}

TEST(TQuivLibraryControl, AnUpdateBegunBetweenTheTurnsOfAnEndingOneDropsWhatIsLeftOfIt) {
  // Begun after the browser's frame, or after the row was opened.
  for (const bool afterTheRow : {false, true}) {
    SCOPED_TRACE(afterTheRow);
    Browser b;
    HeldCoverThreads threads;
    beginUpdateShowingCovers(b, threads);
    // The song list's answer to the opened row begins the next update.
    bool begun = false;
    QObject::connect(b.control, &TQuivListControl::OnSubItemSelected, b.control,
                     [&](TQuivListControl*, TQuivListItem*, int, bool) {
                       if (!afterTheRow || begun) return;
                       begun = true;
                       b.control->BeginUpdate();
                     });
    b.control->EndUpdateInTurns();
    if (!afterTheRow) b.control->BeginUpdate();
    endAnotherUpdateInTurns();
    const qsizetype selectionsBefore = afterTheRow ? 1 : 0;
    EXPECT_FALSE(b.control->IsEndingInTurns());
    EXPECT_EQ(b.selections.size(), selectionsBefore);
    EXPECT_EQ(threads.made, 0) << "no cover thread starts inside an update";
    EXPECT_TRUE(b.control->IsUpdating());

    // The update's own end does all of it.
    b.control->EndUpdate();
    EXPECT_EQ(b.selections.size(), selectionsBefore + 1);
    EXPECT_EQ(threads.made, 1);
    threads.release.release();
    b.control->StopAndWaitForCoverThread();
  }
}
