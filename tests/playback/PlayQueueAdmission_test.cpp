// The guest-pick pipeline of the main queue with no widget: picks wait for their peak scans, which
// finish when the test lets them, and each admission step lets one scanned pick in, charging a
// credit in credit mode; the queue-size limit turns guests away at the door.

#include <gtest/gtest.h>

#include <QHash>
#include <QMap>

#include "tests/playback/QueueFixture.h"
#include "tests/support/TestEnvironment.h"

using namespace queuetest;

namespace {

// Runs small scripts against a real queue and compares the outcome with a table row. Each row
// lists picks and a string of one-letter events; the test body plays the events in order, passing
// picks through a door check, releasing held scans, stepping the admission and taking songs off
// the front. An observer collects admitted titles and credit refusals while the loop counts the
// guests turned away at the door. The queue's lists are checked after each event, and the totals
// are compared with the row once the script ends.
struct PickSpec {
  QString title;  // the same title picks the same song again
  // Such a pick enters even at credit 0 and takes nothing from the count, but the size limit still
  // applies to it, since the door looks only at byPlayer.
  bool creditFree = false;
  bool byPlayer = false;  // the player's own choice: past the limit and the credit count
};

struct AdmissionCase {
  const char* name;
  QList<PickSpec> picks;
  // One event per letter: p the next pick, s one more peak scan finishes, a one admission step,
  // t the play loop takes the front song. Blanks only group.
  const char* script;
  bool creditMode;
  // The starting count, set in both modes. Outside credit mode it must come through untouched: a
  // row that starts with 3 and admits two guests still ends with 3.
  int credit;
  int queueSize;  // 0: no limit
  // Titles in the order they were let in. A song taken by the play loop later stays listed here,
  // so this can hold more than the saved queue.
  QStringList admitted;
  int creditLeft;
  // Covers scanned and unscanned picks that are still waiting, not just admitted songs. A title
  // picked twice appears once.
  QStringList saved;  // the queue as it would be saved at the end
  // Counted by the test's own loop, whereas credit refusals are counted by the observer. A guest
  // refused at the door is never scanned and so can't also be refused for credit.
  int refusedAtDoor;
  int refusedForCredit;
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const AdmissionCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each row, so the queue, its credit and the pick counts never
// carry over from one row to the next.
class PlayQueueAdmission : public ::testing::TestWithParam<AdmissionCase>, public QueueRig {
 protected:
  // The door of the queue as the song admission keeps it: a guest pick finds the queue full.
  bool pickAtTheDoor(const TSongPtr& song, const PickSpec& spec) {
    // The flag sits on the song, not on the pick, so it must be set before the song is handed
    // over. Picks of the same title share one song object: a second pick with another byPlayer
    // value would also change the first one while it waits.
    song->SetRandomSong(spec.byPlayer);
    // The player's own pick skips the limit check altogether. With limit 2 and picks a, b, c, r,
    // guest c finds two songs waiting and is turned away, while r goes in as the third.
    if (!spec.byPlayer && queue->IsFull(GetParam().queueSize)) return false;
    pick({song}, spec.creditFree);
    // Reached only by accepted picks, so a refusal at the door doesn't raise the number of times
    // the song may appear in the lists.
    ++picksOf[song.get()];
    return true;
  }

  // No song sits in the lists more often than it was picked.
  void expectNoSongBeyondItsPicks() {
    QHash<const TSong*, int> held;
    // One lock spans the reading of all three lists, so a song moving from one list to the next
    // can't be counted twice or missed.
    queue->LockSongs();
    for (const QList<TSongPtr>& list : {queue->Songs(), queue->ReadySongs(), queue->PendingSongs()})
      for (const TSongPtr& song : list) ++held[song.get()];
    queue->UnlockSongs();
    // An upper bound, not an equality: a song that was played or refused for credit is in fewer
    // places than it was picked. A song that was never picked has a bound of 0 and fails as soon
    // as it shows up.
    for (auto it = held.cbegin(); it != held.cend(); ++it)
      EXPECT_LE(it.value(), picksOf.value(it.key())) << it.key()->GetTitle().toStdString();
  }

  ScopedDataDir data;
  // Accepted picks per song over the whole script, never lowered when a song leaves. The keys are
  // plain pointers; the test's title map keeps the songs alive while they are used.
  QHash<const TSong*, int> picksOf;
};

TEST_P(PlayQueueAdmission, ScannedPicksEnterOnePerStepAndPayTheirCredit) {
  const AdmissionCase& c = GetParam();
  queue->SetCreditMode(c.creditMode);
  queue->SetCredit(c.credit);
  ScriptedQueueObserver observer(*queue);
  // Has to come before the first pick, so that scans are held back and finish only on an s event.
  startGatedScanner();

  QMap<QString, TSongPtr> songs;
  int duration = 60;
  for (const PickSpec& spec : c.picks) {
    // One song object per title, so picking "a" twice queues the same object twice. Lengths grow
    // by 7 for each new title: 67, 74, 81 seconds; a repeated title adds no step.
    if (!songs.contains(spec.title)) songs.insert(spec.title, makeSong(spec.title, duration += 7));
  }
  int nextPick = 0;
  int refusedAtDoor = 0;
  for (const char* event = c.script; *event != '\0'; ++event) {
    // The position counts blanks too: in "ppp sss aaa" the last step is reported as event a at 10.
    SCOPED_TRACE(std::string("event ") + *event + " at " + std::to_string(event - c.script));
    switch (*event) {
      case 'p': {
        // Stops the row if the script has more p events than picks, before the list is read past
        // its end.
        ASSERT_LT(nextPick, c.picks.size());
        const PickSpec& spec = c.picks[nextPick++];
        if (!pickAtTheDoor(songs.value(spec.title), spec)) ++refusedAtDoor;
        break;
      }
      case 's':
        ASSERT_TRUE(finishScans(1)) << "a scan did not finish";
        break;
      case 'a':
        // A step with no scanned pick at the front changes nothing. In "p p s a a s a" the second
        // a finds b still unscanned, and b enters only with the last step.
        queue->AdmitNext();
        break;
      case 't':
        queue->LockSongs();
        ASSERT_NE(queue->RemoveSongFromQueue(), nullptr);
        queue->UnlockSongs();
        break;
      default:
        // Continues the outer loop, so blanks skip the checks below. Any other character outside
        // p, s, a and t is passed over in the same way.
        continue;
    }
    // Checked after each event rather than once at the end, so the trace names the event that
    // broke the lists.
    expectQueueConsistent(*queue);
    expectNoSongBeyondItsPicks();
  }
  // The counterpart of the check in the p event: a script with too few p events would otherwise
  // leave picks untested without notice.
  ASSERT_EQ(nextPick, c.picks.size()) << "the script picks every song";

  EXPECT_EQ(observer.queued, c.admitted);
  EXPECT_EQ(queue->Credit(), c.creditLeft);
  queue->LockSongs();
  // In the row "ppp a s a a s", a is admitted, b is scanned and c still waits for its scan, yet
  // all three are expected here.
  EXPECT_EQ(titlesOf(queue->GetAllSongs()), c.saved);
  queue->UnlockSongs();
  EXPECT_EQ(refusedAtDoor, c.refusedAtDoor);
  EXPECT_EQ(observer.refusals, c.refusedForCredit);
}

// The two flags are positional, creditFree first and then byPlayer; swapping them would turn a
// free pick into the player's own.
PickSpec guest(const char* title) { return {QString::fromLatin1(title), false, false}; }
PickSpec freePick(const char* title) { return {QString::fromLatin1(title), true, false}; }
PickSpec players(const char* title) { return {QString::fromLatin1(title), false, true}; }

// After the script the values run: credit mode, credit, queue size, admitted, credit left, saved,
// refused at the door, refused for credit. For example, "p s a t p s a" with credit 5 and limit 1
// admits a (credit 4), takes it off, then has room for b (credit 3), leaving only b to save.
INSTANTIATE_TEST_SUITE_P(Rows, PlayQueueAdmission,
                         ::testing::Values(AdmissionCase{"ScansInPickOrderThenOneSongPerStep",
                                                         {guest("a"), guest("b"), guest("c")},
                                                         "ppp sss a a a",
                                                         false,
                                                         0,
                                                         0,
                                                         {"a", "b", "c"},
                                                         0,
                                                         {"a", "b", "c"},
                                                         0,
                                                         0},
                                           AdmissionCase{"AStepBeforeAnyScanLetsNothingIn",
                                                         {guest("a"), guest("b"), guest("c")},
                                                         "ppp a s a a s",
                                                         false,
                                                         0,
                                                         0,
                                                         {"a"},
                                                         0,
                                                         {"a", "b", "c"},
                                                         0,
                                                         0},
                                           AdmissionCase{"APickWaitsForTheScansOfThoseBeforeIt",
                                                         {guest("a"), guest("b")},
                                                         "p p s a a s a",
                                                         false,
                                                         0,
                                                         0,
                                                         {"a", "b"},
                                                         0,
                                                         {"a", "b"},
                                                         0,
                                                         0},
                                           AdmissionCase{"TwoCreditsPayForTwoGuestsTheThirdIsRefused",
                                                         {guest("a"), guest("b"), guest("c")},
                                                         "ppp sss aaa",
                                                         true,
                                                         2,
                                                         0,
                                                         {"a", "b"},
                                                         0,
                                                         {"a", "b"},
                                                         0,
                                                         1},
                                           AdmissionCase{"CreditFreeAndPlayersPicksCostNothing",
                                                         {guest("g"), freePick("f"), players("r")},
                                                         "ppp sss aaa",
                                                         true,
                                                         0,
                                                         0,
                                                         {"f", "r"},
                                                         0,
                                                         {"f", "r"},
                                                         0,
                                                         1},
                                           AdmissionCase{"ACreditIsTakenAtAdmissionNotAtThePick",
                                                         {guest("a"), freePick("b"), guest("c")},
                                                         "p s a p p s a s a",
                                                         true,
                                                         1,
                                                         0,
                                                         {"a", "b"},
                                                         0,
                                                         {"a", "b"},
                                                         0,
                                                         1},
                                           AdmissionCase{"WithoutCreditModeNoCreditIsCounted",
                                                         {guest("a"), guest("b")},
                                                         "pp ss aa",
                                                         false,
                                                         3,
                                                         0,
                                                         {"a", "b"},
                                                         3,
                                                         {"a", "b"},
                                                         0,
                                                         0},
                                           AdmissionCase{"AFullQueueTurnsGuestsAwayButNotThePlayersPick",
                                                         {guest("a"), guest("b"), guest("c"), players("r")},
                                                         "pppp sss aaa",
                                                         false,
                                                         0,
                                                         2,
                                                         {"a", "b", "r"},
                                                         0,
                                                         {"a", "b", "r"},
                                                         1,
                                                         0},
                                           AdmissionCase{"WaitingPicksCountTowardsTheLimit",
                                                         {guest("a"), guest("b")},
                                                         "p p s a",
                                                         false,
                                                         0,
                                                         1,
                                                         {"a"},
                                                         0,
                                                         {"a"},
                                                         1,
                                                         0},
                                           AdmissionCase{"ATakenSongMakesRoomAgain",
                                                         {guest("a"), guest("b")},
                                                         "p s a t p s a",
                                                         true,
                                                         5,
                                                         1,
                                                         {"a", "b"},
                                                         3,
                                                         {"b"},
                                                         0,
                                                         0},
                                           AdmissionCase{"ASongPickedTwiceIsQueuedTwiceAndSavedOnce",
                                                         {guest("a"), guest("a")},
                                                         "pp ss aa",
                                                         true,
                                                         2,
                                                         0,
                                                         {"a", "a"},
                                                         0,
                                                         {"a"},
                                                         0,
                                                         0}),
                         [](const ::testing::TestParamInfo<AdmissionCase>& info) {
                           // Becomes part of the test's name, so each row needs a unique name made
                           // of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
