// Ending the streaming thread: whatever it is doing (a login, a search, a
// hand-over to the GUI thread), the end returns soon, the thread has ended and
// the service session is gone with every reference the program held.

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include "core/TQuivFactory.h"
#include "tests/streaming/SpotifyThreadFixture.h"

namespace {

// Aborts the test program when the guarded end hangs, so a deadlock fails instead of stalling.
class EndWatchdog {
 public:
  explicit EndWatchdog(std::chrono::seconds limit) {
    thread_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
        std::fprintf(stderr, "The streaming thread's end hangs\n");
        std::abort();
      }
    });
  }
  ~EndWatchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

struct EndCase {
  const char* name;
  SimFaults faults;
  bool loginFirst;
  bool searchInFlight;
};

class SpotifyThreadEnd : public SpotifyThreadTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SpotifyThreadEnd, ReturnsWithTheThreadEndedAndNothingHeld) {
  const EndCase& c = GetParam();
  // The program's own waits: the end must not sit out a 40 s login.
  SpotifyWaits waits;
  waits.loadLimitMs = 300;
  MakeThread(TestCatalogue(), {}, waits);
  if (c.loginFirst) ASSERT_TRUE(LogIn());
  service->SetFaults(c.faults);
  RecordingReceiver receiver;
  if (c.searchInFlight) ASSERT_TRUE(thread->Search(QStringLiteral("Intro"), &receiver));
  if (!c.loginFirst) thread->Login(QStringLiteral("guest"), QStringLiteral("secret"));
  // Events of the GUI do not run meanwhile: a login that ends waits in its hand-over.
  QThread::msleep(300);
  QElapsedTimer clock;
  clock.start();
  {
    EndWatchdog watchdog(std::chrono::seconds(20));
    thread->EndAndWait();
  }
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_TRUE(thread->isFinished());
  thread.reset();
  EXPECT_EQ(service->LiveSessions(), 0);
  EXPECT_EQ(service->HeldReferences(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpotifyThreadEnd,
    ::testing::Values(EndCase{"DuringALogin", SimFaults{.loginNeverCompletes = true}, false, false},
                      EndCase{"DuringASearch", SimFaults{.unreachable = true}, true, true},
                      EndCase{"DuringAHandOver", {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotifyThreadTest, AHandOverInFlightCompletesAsTheThreadEnds) {
  MakeThread();
  thread->Login(QStringLiteral("guest"), QStringLiteral("secret"));
  // The own playlist made, the login's hand-over comes next and waits for the GUI.
  ASSERT_TRUE(WaitWithoutEvents([&] { return service->CallCount("containerAddNewPlaylist") == 1; }));
  QThread::msleep(50);
  EXPECT_EQ(targets.loggedInSyncs, 0);
  {
    EndWatchdog watchdog(std::chrono::seconds(20));
    thread->EndAndWait();
  }
  EXPECT_EQ(targets.loggedInSyncs, 1);
}

TEST_F(SpotifyThreadTest, TheFactoryEndsTheThreadItOwns) {
  QPointer<TSpotifyThread> made;
  {
    EndWatchdog watchdog(std::chrono::seconds(20));
    TQuivFactory factory;
    factory.SetSpotifyTargets(&targets);
    made = factory.GetSpotifyThread();
    made->Login(QStringLiteral("guest"), QStringLiteral("secret"));
    ASSERT_TRUE(made->isRunning() || made->isFinished());
  }
  EXPECT_TRUE(made.isNull());
}

}  // namespace
