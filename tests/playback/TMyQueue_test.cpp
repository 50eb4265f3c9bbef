/*
 * Runs a play queue together with its view and skip menu through staging, scanning, admission,
 * taking and clearing. A song staged for the bottom of the queue is first pending, becomes ready
 * once the scanner has passed it, and enters Songs() through AdmitNext, one song per call. Only
 * from there does RemoveSongFromQueue hand it out. Songs staged at the top take a shorter path and
 * can be taken without a scanner or an admission step. That is why tests of ordinary picks start
 * the scanner, pick, wait and then admit, in that order.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "tests/playback/QueueViewFixture.h"
#include "tests/support/TestEnvironment.h"

using namespace queuetest;

namespace {

class Queue : public QueueViewTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so this member exists before SetUp runs
  // and is destroyed only after TearDown.
  ScopedDataDir data;
};

// The credit rules at admission: who pays, who is refused, and what stays on display.
TEST_F(Queue, CreditIsChargedPerPickAtItsAdmission) {
  // The two ways to be free travel differently: creditFree is an argument of the staging call,
  // while randomSong is set on the song itself.
  struct Step {
    QString title;
    bool creditFree;
    bool randomSong;
  };
  struct Case {
    const char* name;
    int credit;
    QList<Step> picks;  // each its own delayed call, in this order
    QStringList admitted;
    int creditAfter;
    bool refusedHint;
  };
  const QList<Case> cases = {
      {"three guest picks on two credits",
       2,
       {{"a", false, false}, {"b", false, false}, {"c", false, false}},
       {"a", "b"},
       0,
       true},
      {"a song the player chose costs nothing", 0, {{"r", false, true}}, {"r"}, 0, false},
      {"a credit-free song costs nothing", 0, {{"f", true, false}}, {"f"}, 0, false},
      {"a guest pick staged before credit-free songs is charged",
       3,
       {{"guest", false, false}, {"list1", true, false}, {"list2", true, false}},
       {"guest", "list1", "list2"},
       2,
       false},
      {"without credit the guest pick is refused, the credit-free songs are not",
       0,
       {{"guest", false, false}, {"list1", true, false}, {"list2", true, false}},
       {"list1", "list2"},
       0,
       true},
      {"credit-free songs staged before a guest pick stay free",
       1,
       {{"list1", true, false}, {"guest", false, false}, {"list2", true, false}},
       {"list1", "guest", "list2"},
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new queue and view for each case, so credit, songs and a visible hint from one case cannot
    // reach the next.
    makeQueueAndView();
    // The view holds hints back until its first paint. Without this call the refusal hint would
    // stay deferred and IsHintVisible() would be false.
    view->PaintWindow();
    queue->SetCreditMode(true);
    queue->SetCredit(c.credit);
    queue->LockSongs();
    for (const Step& step : c.picks) {
      TSongPtr song = makeSong(step.title);
      song->SetRandomSong(step.randomSong);
      queue->AddSongsToQueueDelayed({song}, false, step.creditFree);
    }
    queue->UnlockSongs();
    startScanner();
    ASSERT_TRUE(waitForScanner());
    QList<int> credits;
    // A refused pick must leave the ready list too, or this loop would not end.
    while (!queue->ReadySongs().isEmpty()) {
      queue->AdmitNext();
      // Taken after each step rather than once at the end, to show that the charge falls at
      // admission and not at staging.
      credits << queue->Credit();
      expectQueueConsistent(*queue, &skipMenu);
    }
    EXPECT_EQ(titlesOf(queue->Songs()), c.admitted);
    EXPECT_EQ(titlesOf(queue->DisplayedSongs()), c.admitted) << "a refused pick leaves the display";
    EXPECT_EQ(queue->Credit(), c.creditAfter);
    // Credit 2 occurs in one case only: "a" brings it to 1, "b" to 0, and the refused "c" leaves
    // it at 0 instead of going negative.
    if (c.credit == 2) {
      EXPECT_EQ(credits, (QList<int>{1, 0, 0}));
    }
    EXPECT_EQ(view->IsHintVisible(), c.refusedHint);
    if (c.refusedHint) {
      EXPECT_EQ(view->CurrentHint().title, QStringLiteral("No credits!"));
      EXPECT_EQ(view->CurrentHint().text, QStringLiteral("Sorry, there is no credits left"));
      EXPECT_EQ(view->CurrentHint().image, QStringLiteral("0"));
      EXPECT_EQ(view->HintTimer().interval(), 10000);
    }
  }
}

TEST_F(Queue, SongsQueuedAtTopNowPlayLastComeFirst) {
  const TSongPtr first = makeSong("first");
  const TSongPtr second = makeSong("second");
  queue->LockSongs();
  // The first flag puts the song at the top, so the queue becomes [first] and then [second,
  // first]. The second flag makes it credit-free.
  queue->AddSongsToQueueDelayed({first}, true, true);
  queue->AddSongsToQueueDelayed({second}, true, true);
  expectQueueConsistent(*queue, &skipMenu);
  EXPECT_EQ(queue->RemoveSongFromQueue(), second);
  EXPECT_EQ(queue->RemoveSongFromQueue(), first);
  EXPECT_EQ(queue->LastTakenSong(), first);
  queue->UnlockSongs();
}

// Sub-item i of the skip menu removes the song it names, whatever happened to the queue before.
TEST_F(Queue, SkipMenuItemRemovesTheSongItNames) {
  struct Case {
    const char* name;
    // Gets the song list by reference, so a case can replace the songs as well as reorder the
    // queue. An ASSERT inside it returns from the lambda only, not from the test.
    std::function<void(Queue&, QList<TSongPtr>&)> before;
    QString removed;
  };
  const QList<Case> cases = {
      {"after a move of the third song to the top",
       [](Queue& t, QList<TSongPtr>& songs) { t.queue->MoveSongToTop(songs[2]); }, "c"},
      {"after a clear and two new picks",
       [](Queue& t, QList<TSongPtr>& songs) {
         t.queue->ClearQueue();
         songs = {makeSong("new1"), makeSong("new2")};
         // The loop below has already called LockSongs when this runs, so the pick, the wait and
         // the admission all happen inside that pair.
         t.pick(songs);
         ASSERT_TRUE(t.waitForScanner());
         t.admitReady();
       },
       "new1"},
      {"after the front song was taken", [](Queue& t, QList<TSongPtr>&) { t.queue->RemoveSongFromQueue(); },
       "b"},
  };
  startScanner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue and its scanner are shared by all cases here, so songs left over from the previous
    // case have to go first.
    queue->ClearQueue();
    QList<TSongPtr> songs = {makeSong("a"), makeSong("b"), makeSong("c")};
    pick(songs);
    ASSERT_TRUE(waitForScanner());
    admitReady();
    queue->LockSongs();
    c.before(*this, songs);
    expectQueueConsistent(*queue, &skipMenu);
    // Stops the test here, because first() must not be called on an empty list.
    ASSERT_FALSE(skipMenu.actions().isEmpty());
    EXPECT_TRUE(skipMenu.actions().first()->text().endsWith(QStringLiteral(" - ") + c.removed));
    // Has to be worked out before the skip, from the queue as the case left it. After the move the
    // queue holds c, a and b, so a and b must remain.
    const QStringList others = [&] {
      QStringList titles = titlesOf(queue->Songs());
      titles.removeOne(c.removed);
      return titles;
    }();
    queue->SkipQueuedSong(0);
    queue->UnlockSongs();
    EXPECT_EQ(titlesOf(queue->Songs()), others);
    expectQueueConsistent(*queue, &skipMenu);
  }
}

TEST_F(Queue, OnlyAdmittedSongsAreTakenButWaitingOnesCanBeRemoved) {
  startScanner();
  const TSongPtr ready = makeSong("ready");
  pick({ready});
  ASSERT_TRUE(waitForScanner());
  // The scanner is stopped, so the next pick stays pending.
  queue->SetMasterQueue(false);
  // The double reports that there is no main window, and the scanner does not scan before one
  // exists, so the picks below stay pending.
  static const WindowPresenceDouble gone(false);  // outlives the queue's scanner
  queue->SetPeakScanSources({&gone, nullptr, nullptr});
  queue->SetMasterQueue(true);
  const TSongPtr pending = makeSong("pending");
  const TSongPtr second = makeSong("second pending");
  pick({pending, second});
  // Indexes run through the ready songs and on into the pending ones: "ready" is 0, "pending" 1
  // and "second pending" 2. Index 3 is therefore just past the end and gives null, as a negative
  // one does.
  EXPECT_EQ(queue->GetQueuedSong(1), pending);
  EXPECT_EQ(queue->GetQueuedSong(3), nullptr);
  EXPECT_EQ(queue->GetQueuedSong(-1), nullptr);
  // Created after the picks, so that only changes from here on are counted.
  ScriptedQueueObserver changed(*queue);
  queue->LockSongs();
  // "ready" has been scanned, but AdmitNext was never called for it, so there is nothing to take
  // yet.
  EXPECT_EQ(queue->RemoveSongFromQueue(), nullptr);
  // A song waiting for its scan or its admission is listed as queued: removing it takes it out.
  queue->RemoveFromQueue(pending);
  EXPECT_EQ(titlesOf(queue->DisplayedSongs()), (QStringList{"ready", "second pending"}));
  queue->RemoveFromQueue(ready);
  queue->RemoveFromQueue(makeSong("never queued"));
  queue->UnlockSongs();
  // Only the removals of "pending" and "ready" count. The take that found nothing and the removal
  // of a song that was never queued report no change.
  EXPECT_EQ(changed.changes, 2);
  EXPECT_EQ(titlesOf(queue->DisplayedSongs()), (QStringList{"second pending"}));
  EXPECT_EQ(queue->ReadySongs(), QList<TSongPtr>());
  EXPECT_EQ(queue->PendingSongs(), QList<TSongPtr>{second});
  EXPECT_EQ(queue->GetQueueCount(), 1);
  expectQueueConsistent(*queue, &skipMenu);
}

TEST_F(Queue, ASongInTwoListsCountsTwiceAndIsListedOnce) {
  startScanner();
  const TSongPtr song = makeSong("twice");
  queue->LockSongs();
  // Staged at the top here and picked normally below, so the same record sits in two lists at
  // once.
  queue->AddSongsToQueueDelayed({song}, true, true);
  queue->UnlockSongs();
  pick({song});
  ASSERT_TRUE(waitForScanner());
  EXPECT_EQ(queue->GetQueueCount(), 2);
  EXPECT_EQ(queue->GetAllSongs().size(), 1);
  const TSongPtr twin = makeSong("twice");  // another record of the same file
  EXPECT_TRUE(queue->IsSongInQueue(twin));
  // The lookup goes by file name, and returns the queued record, not the twin that was used to
  // ask.
  EXPECT_EQ(queue->GetQueuedSongFromPath(twin->GetFileName()), song);
  EXPECT_FALSE(queue->IsSongInQueue(makeSong("Twice")));
  EXPECT_FALSE(queue->IsSongInQueue(nullptr));
}

TEST_F(Queue, EndUpdateWithoutBeginUpdateStillEndsTheUpdate) {
  // The count and the updating flag are the values expected after the call.
  struct Step {
    bool begin;
    int count;
    // Not simply "count above zero": a begin that goes from -1 to 0 opens an update, while an end
    // that goes from 1 to 0 closes it. An end that leaves the count above zero is ignored.
    bool updating;
    const char* logLine;
  };
  // The count is not reset at zero: an unmatched end leaves it below, and a later batch counts
  // up from there.
  const Step steps[] = {
      {false, -1, false, "Queue: EndUpdate(). count=<-1>"},
      {true, 0, true, "Queue: BeginUpdate(). count=<0>"},
      {true, 1, true, "Queue: BeginUpdate(). count=<1>"},
      {false, 0, false, "Queue: EndUpdate(). count=<0>"},
      {true, 1, true, "Queue: BeginUpdate(). count=<1>"},
      {true, 2, true, "Queue: BeginUpdate(). count=<2>"},
      {false, 1, true, "Queue: Ignoring EndUpdate()"},
  };
  for (const Step& step : steps) {
    // Some lines recur, such as BeginUpdate with count 1, so an earlier step's text must not
    // satisfy a later check.
    Log::memory().clear();
    step.begin ? view->BeginUpdate() : view->EndUpdate();
    EXPECT_EQ(view->UpdateNesting, step.count);
    EXPECT_EQ(view->IsUpdating(), step.updating) << step.count;
    EXPECT_TRUE(Log::memory().toText().contains(QLatin1String(step.logLine))) << step.logLine;
  }
}

// No admission while the view stands still, an update is open, or a step is already running.
TEST_F(Queue, AdmissionStepsOnlyWhenFree) {
  startScanner();
  pick({makeSong("a"), makeSong("b")});
  ASSERT_TRUE(waitForScanner());
  view->SetAnimate(false);
  queue->AdmitNext();
  EXPECT_TRUE(queue->Songs().isEmpty());
  // Each obstacle is lifted before the next is set up, so every refusal has a single cause.
  view->SetAnimate(true);
  view->BeginUpdate();
  queue->AdmitNext();
  EXPECT_TRUE(queue->Songs().isEmpty());
  view->EndUpdate();
  // An observer that runs a step from inside a step (pumping events) admits nothing more.
  struct NestedStep : TestStep {
    PlayQueue* queue = nullptr;
    int runs = 0;
    void Run() override {
      ++runs;
      queue->AdmitNext();
    }
  } nested;
  nested.queue = queue;
  ScriptedQueueObserver reentrant(*queue);
  reentrant.onChange = &nested;
  // Nothing blocks this step, so it admits "a" and notifies the observer, which calls AdmitNext
  // again from inside. Had that call admitted "b", the list would hold two songs.
  queue->AdmitNext();
  EXPECT_EQ(titlesOf(queue->Songs()), QStringList{"a"});
  EXPECT_EQ(nested.runs, 1);
}

TEST_F(Queue, HintsWaitForTheFirstPaintAndTheLastRequestWins) {
  view->ShowHint(QStringLiteral("t1"), QStringLiteral("x1"), QStringLiteral("0"), 5000);
  view->ShowHint(QStringLiteral("t2"), QStringLiteral("x2"), QStringLiteral("0"), 7000);
  EXPECT_FALSE(view->IsHintVisible());
  EXPECT_EQ(view->DeferredHint().title, QStringLiteral("t2"));
  view->PaintWindow();
  EXPECT_TRUE(view->IsHintVisible());
  EXPECT_EQ(view->CurrentHint().title, QStringLiteral("t2"));
  EXPECT_EQ(view->HintTimer().interval(), 7000);
  // A time of -1 marks the deferred slot as empty once the paint has shown its hint.
  EXPECT_EQ(view->DeferredHint().ms, -1);

  // The timer ends the bubble; a time of 0 shows nothing.
  view->HintTimerFired();
  EXPECT_FALSE(view->IsHintVisible());
  view->ShowHint(QStringLiteral("t3"), QStringLiteral("x3"), QStringLiteral("0"), 0);
  EXPECT_FALSE(view->IsHintVisible());

  // A lasting bubble stays until the front song is taken.
  const TSongPtr song = makeSong("s");
  view->ShowHint(QStringLiteral("Added"), song, false, QueueHint::kLastingMs);
  EXPECT_TRUE(view->IsHintVisible());
  EXPECT_TRUE(view->CurrentHint().songBubble);
  EXPECT_EQ(view->CurrentHint().song, song);
  queue->LockSongs();
  queue->AddSongsToQueueDelayed({song}, true, true);
  // Queuing a song leaves the bubble up; it is the take below that ends it.
  EXPECT_TRUE(view->IsHintVisible());
  queue->RemoveSongFromQueue();
  queue->UnlockSongs();
  EXPECT_FALSE(view->IsHintVisible());
}

// Songs outside every root are shared: a clear drops the queue's claim, and a rootless song that
// plays is forgotten as the current song.
TEST_F(Queue, ClearQueueReleasesRootlessSongsWithoutFreeingHeldOnes) {
  std::recursive_mutex songLock;
  TSongPtr current = makeSong("playing", 100, QStringLiteral("0"), QStringLiteral("/elsewhere"));
  int forgotten = 0;
  int dropped = 0;
  ScriptedQueueHost hooks;
  hooks.songLock = &songLock;
  hooks.currentSong = [&] { return current; };
  // Emptying the variable also changes what the currentSong hook returns from then on.
  hooks.forgetCurrentSong = [&] {
    ++forgotten;
    current.reset();
  };
  hooks.dropCovers = [&](const TSongPtr&) { ++dropped; };
  queue->SetHost(hooks);

  // Watches the song without keeping it alive, so its release can be seen after the clear.
  std::weak_ptr<TSong> onlyQueued;
  TSongPtr history;  // the history still holds this one
  {
    // This local reference ends with the block, so the test itself no longer holds "loose"
    // afterwards, while "kept" lives on through history.
    TSongPtr rootless = makeSong("loose", 100, QString(), QStringLiteral("/elsewhere"));
    onlyQueued = rootless;
    history = makeSong("kept", 100, QStringLiteral("0"), QStringLiteral("/elsewhere"));
    queue->LockSongs();
    for (const TSongPtr& song : {rootless, history, current, makeSong("library")})
      queue->AddSongsToQueueDelayed({song}, false, true);
    queue->UnlockSongs();
  }
  startScanner();
  ASSERT_TRUE(waitForScanner());
  admitReady();
  ASSERT_EQ(queue->Songs().size(), 4);
  queue->LockSongs();
  queue->RemoveSongFromQueue();  // "loose" is taken: the last taken song
  queue->ClearQueue();
  queue->UnlockSongs();
  // "kept" is rootless as well, but only "playing" is the current song, so the hook runs once.
  EXPECT_EQ(forgotten, 1);
  EXPECT_EQ(current, nullptr);
  EXPECT_EQ(queue->LastTakenSong(), nullptr);
  EXPECT_EQ(queue->TotalSeconds(), 0);
  EXPECT_EQ(dropped, 4) << "three queued songs and the last taken one";
  // "loose" had already left the queue and was held as the last taken song, so the clear has to
  // drop that reference too.
  EXPECT_TRUE(onlyQueued.expired()) << "nothing else held it: it is freed, not leaked";
  EXPECT_EQ(history->GetTitle(), QStringLiteral("kept"));
  EXPECT_TRUE(skipMenu.actions().isEmpty());
  // The hooks refer to locals of this test, so the fixture's own host goes back in before they are
  // destroyed.
  queue->SetHost(host);
}

}  // namespace
