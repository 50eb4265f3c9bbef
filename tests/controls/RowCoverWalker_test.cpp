// The walker behind the library browser's cover rows: walks run in order off
// the window's thread, a full queue turns a row away, and a stop hands back
// what did not finish, the walk under way first.

#include "controls/RowCoverWalker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "controls/CoverCache.h"
#include "tests/controls/BrowseTreeFixture.h"

namespace {

// Holds every cover request until let go; marks the songs listed as covered.
class HeldCovers : public CoverCache {
 public:
  void Lock() override {}
  void Unlock() override {}
  QImage GetCover(const TSongPtr& song, int) override {
    std::unique_lock lock(mutex);
    ++asked;
    askedNames.append(song->GetFileName());
    changed.notify_all();
    changed.wait(lock, [this] { return released; });
    if (covered.contains(song->GetFileName())) song->CoverCached = true;
    return {};
  }
  bool GetKnownCover(const TSongPtr&, int, QImage&) override { return false; }
  QImage DrawCover(const TSongPtr&, int, QPainter&, QImage&) override { return {}; }
  quint64 Generation() const override { return 0; }

  void waitForAsked(int count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return asked >= count; });
  }
  void release() {
    const std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  int asked = 0;
  QStringList askedNames;
  QSet<QString> covered;
};

// The walker's answers, handed to the test's thread as the browser gets them.
struct Answers {
  explicit Answers(RowCoverWalker& walker) {
    QObject::connect(
        &walker, &RowCoverWalker::Walked, &context,
        [this](quint64 listing, quintptr row) {
          rows.push_back({listing, row});
        },
        Qt::QueuedConnection);
  }
  QObject context;
  std::vector<std::pair<quint64, quintptr>> rows;
};

RowCoverWalker::Walk rowWalk(CoverCache& covers, quintptr row, const QStringList& names) {
  RowCoverWalker::Walk walk;
  walk.covers = &covers;
  walk.size = 40;
  walk.listing = 7;
  walk.row = row;
  for (const QString& name : names) walk.songs.append(makeSong(name, QStringLiteral("Rock")));
  return walk;
}

TEST(RowCoverWalker, WalksInOrderUntilACoverTurnsAwayBeyondItsCapAndAnswersEachRow) {
  HeldCovers covers;
  covers.covered = {QStringLiteral("/m/1b.mp3")};
  RowCoverWalker walker;
  Answers walked(walker);
  ASSERT_TRUE(walker.Queue(rowWalk(covers, 1, {"/m/1a.mp3", "/m/1b.mp3", "/m/1c.mp3"})));
  covers.waitForAsked(1);  // the first walk is under way, so the queue holds the rest
  for (int row = 2; row < 2 + RowCoverWalker::kMaxQueuedWalks; ++row)
    ASSERT_TRUE(walker.Queue(rowWalk(covers, quintptr(row), {QStringLiteral("/m/%1.mp3").arg(row)})));
  EXPECT_FALSE(walker.Queue(rowWalk(covers, 999, {QStringLiteral("/m/999.mp3")})));

  covers.release();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return int(walked.rows.size()) == 1 + RowCoverWalker::kMaxQueuedWalks; }, 30000))
      << walked.rows.size();
  for (size_t i = 0; i < walked.rows.size(); ++i) {
    EXPECT_EQ(walked.rows[i].first, 7u);
    EXPECT_EQ(walked.rows[i].second, quintptr(i + 1));
  }
  EXPECT_EQ(covers.askedNames.mid(0, 3), (QStringList{"/m/1a.mp3", "/m/1b.mp3", "/m/2.mp3"}))
      << "a row's walk ends at its first cover";
  EXPECT_FALSE(covers.askedNames.contains(QStringLiteral("/m/999.mp3")));
  EXPECT_TRUE(walker.Stop().isEmpty());
}

TEST(RowCoverWalker, AStopHandsBackTheWalkUnderWayAndTheWaitingOnesAndTheNextQueueRunsAgain) {
  HeldCovers covers;
  RowCoverWalker walker;
  Answers walked(walker);
  ASSERT_TRUE(walker.Queue(rowWalk(covers, 1, {"/m/1a.mp3", "/m/1b.mp3"})));
  ASSERT_TRUE(walker.Queue(rowWalk(covers, 2, {"/m/2.mp3"})));
  covers.waitForAsked(1);
  // The stop lands while the first song is asked; letting it go ends the walk there.
  std::thread letGo([&] {
    QDeadlineTimer deadline(30000);
    while (!walker.isInterruptionRequested() && !deadline.hasExpired()) std::this_thread::yield();
    covers.release();
  });
  const QList<RowCoverWalker::Walk> left = walker.Stop();
  letGo.join();
  ASSERT_EQ(left.size(), 2);
  EXPECT_EQ(left[0].row, 1u);
  EXPECT_EQ(left[1].row, 2u);
  EXPECT_EQ(covers.asked, 1) << "no song is asked after the stop";
  QCoreApplication::processEvents();
  EXPECT_TRUE(walked.rows.empty());

  ASSERT_TRUE(walker.Queue(left[1]));
  ASSERT_TRUE(QTest::qWaitFor([&] { return walked.rows.size() == 1; }, 30000));
  EXPECT_EQ(walked.rows[0].second, 2u);
}

// Another list shown: the walks of the old one are dropped, the one under way
// ends after its current song, and the new list's rows are walked next.
TEST(RowCoverWalker, AnotherListingDropsTheOldWalksAndTheNewRowsAreWalkedNext) {
  HeldCovers covers;
  RowCoverWalker walker;
  Answers walked(walker);
  ASSERT_TRUE(walker.Queue(rowWalk(covers, 1, {"/m/1a.mp3", "/m/1b.mp3", "/m/1c.mp3"})));
  ASSERT_TRUE(walker.Queue(rowWalk(covers, 2, {"/m/2.mp3"})));
  covers.waitForAsked(1);
  walker.DropBefore(8);
  RowCoverWalker::Walk shown = rowWalk(covers, 3, {"/m/3.mp3"});
  shown.listing = 8;
  ASSERT_TRUE(walker.Queue(shown));
  covers.release();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !walked.rows.empty() && walked.rows.back() == std::pair<quint64, quintptr>{8, 3};
      },
      30000));
  EXPECT_EQ(covers.askedNames, (QStringList{"/m/1a.mp3", "/m/3.mp3"}));
  EXPECT_TRUE(walker.Stop().isEmpty());
}

}  // namespace
