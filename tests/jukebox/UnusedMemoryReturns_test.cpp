#include "jukebox/UnusedMemoryReturns.h"

#include <gtest/gtest.h>

#include <QTest>

#include "jukebox/Jukebox.h"

TEST(UnusedMemoryReturns, TheTimerHandsFreedMemoryBackAgainAndAgainOffTheWindowsThread) {
  UnusedMemoryReturns returns{std::chrono::milliseconds(5)};
  EXPECT_TRUE(returns.Running());
  // The timer runs on the event loop: wait for its ticks there.
  EXPECT_TRUE(QTest::qWaitFor([&] { return returns.Returns() >= 3; }, 20000));
  // The allocator's walk of its heap keeps off the window's thread.
  EXPECT_NE(returns.LastThread(), std::thread::id());
  EXPECT_NE(returns.LastThread(), std::this_thread::get_id());
}

TEST(UnusedMemoryReturns, TheJukeboxReturnsMemoryEveryFewMinutesFromItsStart) {
  Jukebox jukebox;
  EXPECT_TRUE(jukebox.MemoryReturns().Running());
  EXPECT_EQ(jukebox.MemoryReturns().Every(), UnusedMemoryReturns::kEvery);
  EXPECT_LE(UnusedMemoryReturns::kEvery, std::chrono::minutes(10));
}
