#include "controls/TCoverThread.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "controls/CoversLoadedSink.h"
#include "controls/LibraryFillProbe.h"
#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "library/TCoverHandler.h"
#include "platform/log/Log.h"

namespace {

// Generous bound for a thread to end that has been told to; a body that
// missed the stop would sit in an hour-long pause and fail it.
constexpr int kEndsWithinMs = 10000;
constexpr int kHourMs = 3600 * 1000;

TSongPtr song(int n) {
  return std::make_shared<TSong>("T", "A", "B", QStringLiteral("/m/%1.mp3").arg(n), "", "", "", "Rock", 0, 0);
}

QList<TSongPtr> songs(int count) {
  QList<TSongPtr> list;
  for (int i = 0; i < count; ++i) list << song(i);
  return list;
}

// A number per system thread: thread objects may reuse an address, threads
// never share their thread-local values.
int walkerId() {
  static std::atomic<int> next{0};
  thread_local const int id = ++next;
  return id;
}

// A cover cache that records who asked for what, checks that its lock is held,
// and on demand holds each request until the test lets it go.
class CoverSourceDouble : public TCoverHandler {
 public:
  void Lock() override {
    TCoverHandler::Lock();
    ++depth_;
  }
  void Unlock() override {
    --depth_;
    TCoverHandler::Unlock();
  }
  QImage GetCover(const TSongPtr& s, int size) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      files.push_back(s->GetFileName());
      callers.push_back(walkerId());
      if (depth_ <= 0) unlocked = true;
      lastSize = size;
    }
    if (block) {
      entered.release();
      proceed.acquire();
    }
    if (logReads) Log::error(QStringLiteral("Unable to tag file=<%1>").arg(s->GetFileName()));
    if (s->GetFileName() == throwFor) throw std::runtime_error("boom");
    return {};
  }
  int calls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<int>(files.size());
  }

  std::atomic<bool> block{false};
  QSemaphore entered;
  QSemaphore proceed;
  QString throwFor;
  bool logReads = false;  // each request logs a line, as a read of a missing file does
  std::mutex mutex_;
  std::vector<QString> files;
  std::vector<int> callers;  // one id per system thread
  bool unlocked = false;
  int lastSize = 0;

 private:
  int depth_ = 0;  // only changed under the cache's lock
};

// The playlist manager's answer, which tells the test each time it is asked.
class FillProbeDouble : public LibraryFillProbe {
 public:
  bool IsLibraryFillShowing() const override {
    asked.release();
    return showing;
  }
  std::atomic<bool> showing{false};
  mutable QSemaphore asked;
};

struct Walk : CoversLoadedSink {
  CoverSourceDouble covers;
  FillProbeDouble probe;
  std::atomic<int> loaded{0};

  void SetCoversLoaded() override { ++loaded; }

  std::unique_ptr<TCoverThread> make(int songCount, int waitMs = kHourMs) {
    CoverLoadWork work;
    work.songs = songs(songCount);
    work.coverSize = 76;
    work.covers = &covers;
    work.playlistFill = &probe;
    work.loaded = this;
    work.waitMs = waitMs;
    return std::make_unique<TCoverThread>(std::move(work));
  }
};

}  // namespace

TEST(TCoverThread, AWholeWalkAsksForEveryCoverUnderTheLockAndSurvivesFailures) {
  Walk walk;
  walk.covers.throwFor = QStringLiteral("/m/1.mp3");
  Log::memory().clear();
  auto thread = walk.make(4);
  EXPECT_EQ(thread->objectName(), QStringLiteral("Cover Thread"));
  thread->start();
  ASSERT_TRUE(thread->wait(QDeadlineTimer(kEndsWithinMs)));
  EXPECT_EQ(walk.covers.files, (std::vector<QString>{"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", "/m/3.mp3"}));
  EXPECT_FALSE(walk.covers.unlocked);
  EXPECT_EQ(walk.covers.lastSize, 76);
  EXPECT_FALSE(thread->IsRunning());
  EXPECT_EQ(thread->State(), TCoverThread::kIdle);
  EXPECT_EQ(walk.loaded, 1);
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains("CoverInitLoad: Started"));
  EXPECT_TRUE(
      log.contains("CoverInitLoad: Exception caught refreshing covers - Song=</m/1.mp3>. Error=boom"));
  EXPECT_TRUE(log.contains("TCoverThread Done"));
  // A finished walk is left alone by a late stop.
  thread->RequestStop();
  EXPECT_EQ(thread->State(), TCoverThread::kIdle);
}

TEST(TCoverThread, AWalkOverMissingFilesLogsTheFirstFewAndThenOnlyTheirCount) {
  Walk walk;
  walk.covers.logReads = true;
  walk.covers.throwFor = QStringLiteral("/m/7.mp3");
  Log::memory().clear();
  auto thread = walk.make(9);
  thread->start();
  ASSERT_TRUE(thread->wait(QDeadlineTimer(kEndsWithinMs)));
  // Every cover is still asked for; only the lines of the sixth and later go.
  EXPECT_EQ(walk.covers.calls(), 9);
  const QString log = Log::memory().toText();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(log.contains(QStringLiteral("Unable to tag file=</m/%1.mp3>").arg(i)), i < 5) << i;
  }
  EXPECT_TRUE(log.contains("CoverInitLoad: 9 song files not found; the cover reads of the first 5 logged"));
  // A failure of the walk itself is still told, whichever song it met.
  EXPECT_TRUE(log.contains("Song=</m/7.mp3>. Error=boom"));
  EXPECT_TRUE(log.contains("TCoverThread Done"));
}

TEST(TCoverThread, AStopAtAnyMomentEndsTheWalkWithinOneSongOrOneWait) {
  enum When { BeforeStart, DuringSong, DuringWait, ProgramClosing };
  struct Case {
    const char* name;
    When when;
    int songsAsked;
  } cases[] = {
      {"before the start", BeforeStart, 0},
      {"during a song", DuringSong, 1},
      {"during a wait for the playlist manager", DuringWait, 1},
      {"the program closing during a song", ProgramClosing, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk walk;
    auto thread = walk.make(5);
    EXPECT_TRUE(thread->IsRunning());  // running from creation, so no stop is lost
    switch (c.when) {
      case BeforeStart:
        thread->RequestStop();
        thread->start();
        break;
      case DuringSong:
        walk.covers.block = true;
        thread->start();
        walk.covers.entered.acquire();
        thread->RequestStop();
        walk.covers.proceed.release();
        break;
      case ProgramClosing:
        walk.covers.block = true;
        thread->start();
        walk.covers.entered.acquire();
        ApplicationClosing = true;
        walk.covers.proceed.release();
        break;
      case DuringWait:
        walk.probe.showing = true;
        thread->start();
        walk.probe.asked.acquire();  // the walk is about to pause for an hour
        thread->RequestStop();
        break;
    }
    ASSERT_TRUE(thread->wait(QDeadlineTimer(kEndsWithinMs)));
    ApplicationClosing = false;
    EXPECT_EQ(walk.covers.calls(), c.songsAsked);
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_EQ(walk.loaded, 1);
  }
}

TEST(TCoverThread, TheWalkKeepsItsSongsWhenTheLibraryDropsThem) {
  Walk walk;
  walk.covers.block = true;
  QList<TSongPtr> library = songs(3);
  CoverLoadWork work;
  work.songs = library;
  work.covers = &walk.covers;
  std::weak_ptr<TSong> last = library.last();
  TCoverThread thread(std::move(work));
  thread.start();
  walk.covers.entered.acquire();
  library.clear();  // the library lets go meanwhile
  EXPECT_FALSE(last.expired());
  walk.covers.block = false;
  walk.covers.proceed.release();
  ASSERT_TRUE(thread.wait(QDeadlineTimer(kEndsWithinMs)));
  EXPECT_EQ(walk.covers.calls(), 3);
  EXPECT_EQ(walk.covers.files.back(), QStringLiteral("/m/2.mp3"));
}

TEST(TCoverThread, TheBrowserRunsOneWalkerAtATimeAndJoinsItBeforeLettingGo) {
  QWidget window;
  auto* browser = new TQuivLibraryControl(&window);
  window.resize(400, 600);
  browser->resize(400, 600);
  browser->grab();  // initialised
  TBrowseTree& tree = browser->Tree();
  tree.AddSubLibrary("All", -1);
  tree.AddSubLibrary("Rock", -1);
  for (int i = 0; i < 3; ++i) tree.AddSong("Artist", "Album", song(i));
  tree.ShowSubLibrary(1, true);
  tree.SetSubLibrary(1);

  CoverSourceDouble covers;
  FillProbeDouble probe;
  browser->CoverHandler = &covers;
  browser->SetLibraryFillProbe(&probe);
  browser->SetShowCovers(true);
  covers.block = true;
  browser->BeginUpdate();
  browser->EndUpdate();
  covers.entered.acquire();  // the first walker holds its first song
  EXPECT_TRUE(browser->IsCoverThreadRunning());

  // The next update stops it and waits, window events going on meanwhile;
  // the walker is let go only from inside that wait.
  QTimer::singleShot(0, [&] { covers.proceed.release(); });
  browser->BeginUpdate();
  EXPECT_FALSE(browser->IsCoverThreadRunning());
  EXPECT_EQ(covers.calls(), 1);
  browser->EndUpdate();
  covers.entered.acquire();  // the second walker holds its first song
  covers.block = false;
  covers.proceed.release();
  browser->StopAndWaitForCoverThread();
  EXPECT_FALSE(browser->IsCoverThreadRunning());

  // Each walker's requests form one unbroken run: no two ever interleave.
  std::vector<int> runs;
  for (int caller : covers.callers) {
    if (runs.empty() || runs.back() != caller) {
      EXPECT_EQ(std::count(runs.begin(), runs.end(), caller), 0)
          << "a walker came back after another started";
      runs.push_back(caller);
    }
  }
  EXPECT_GE(runs.size(), 2u);
}
