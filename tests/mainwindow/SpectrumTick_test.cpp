// The 60 ms display tick on a recorder: a karaoke song's frame under the song lock, a display
// held by someone else left alone, and an exception that ends the frame but frees the display.

#include "mainwindow/SpectrumTick.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "mainwindow/SpectrumTickSteps.h"
#include "platform/log/Log.h"

namespace {

struct SpectrumRecorder : SpectrumTickSteps {
  std::recursive_mutex songLock;
  bool busy = false;
  bool karaoke = true;
  bool throwInRender = false;
  int renders = 0;
  bool lockHeldDuringRender = false;
  bool busyDuringRender = false;

  std::recursive_mutex& SongLock() override { return songLock; }
  bool SpectrumBusy() const override { return busy; }
  void SetSpectrumBusy(bool value) override { busy = value; }
  bool PlayingKaraoke() override { return karaoke; }
  void RenderKaraoke() override {
    ++renders;
    busyDuringRender = busy;
    // Another thread cannot take the song lock while the frame runs.
    std::thread other([this] {
      lockHeldDuringRender = !songLock.try_lock();
      if (!lockHeldDuringRender) songLock.unlock();
    });
    other.join();
    if (throwInRender) throw std::runtime_error("graphics gone");
  }
};

class SpectrumTickTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }
  SpectrumRecorder steps;
  SpectrumTick tick{steps};
};

TEST_F(SpectrumTickTest, AKaraokeSongDrawsItsFrameUnderTheSongLockWithTheDisplayHeld) {
  tick.Run();
  EXPECT_EQ(steps.renders, 1);
  EXPECT_TRUE(steps.lockHeldDuringRender);
  EXPECT_TRUE(steps.busyDuringRender);
  EXPECT_FALSE(steps.busy);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Playing karaoke")));
}

TEST_F(SpectrumTickTest, ASongWithoutGraphicsDrawsNoKaraoke) {
  steps.karaoke = false;
  tick.Run();
  EXPECT_EQ(steps.renders, 0);
  EXPECT_FALSE(steps.busy);
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("Playing karaoke")));
}

// A frame still running, a skin reload or the shutdown holds the display: the tick leaves it to
// its holder, flag and all.
TEST_F(SpectrumTickTest, AHeldDisplayIsLeftAloneAndStaysHeld) {
  steps.busy = true;
  tick.Run();
  EXPECT_EQ(steps.renders, 0);
  EXPECT_TRUE(steps.busy);
}

TEST_F(SpectrumTickTest, AnExceptionEndsTheFrameWithALogLineAndFreesTheDisplay) {
  steps.throwInRender = true;
  tick.Run();
  EXPECT_FALSE(steps.busy);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("spectrumTimerTimer graphics gone")));
  steps.throwInRender = false;
  tick.Run();
  EXPECT_EQ(steps.renders, 2);
  // The lock was given back: another thread takes it now.
  std::thread other([this] {
    ASSERT_TRUE(steps.songLock.try_lock());
    steps.songLock.unlock();
  });
  other.join();
}

}  // namespace
