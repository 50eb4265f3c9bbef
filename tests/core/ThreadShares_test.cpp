/*
 * Tests how a job is split over threads: CountFor picks the number of shares, First gives the
 * index where a share begins, and Run calls a function once for each share, share 0 on the calling
 * thread. A share's items go from its own First to that of the next, so the shares must meet
 * without gap or overlap.
 */
#include "core/ThreadShares.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <stdexcept>
#include <vector>

TEST(ThreadShares, CountsAShareAnItemAtMostAndOneForFewItems) {
  // The smallest of items, request and 64 wins, but at least 1: 3 items for 8 threads give 3, and
  // 100000 for 1000 give 64.
  const struct {
    qsizetype items;
    int requested;
    int shares;
  } cases[] = {{0, 0, 1}, {0, 4, 1}, {3, 8, 3}, {100, 8, 8}, {100, 1, 1}, {1000, 0, 1}, {100000, 1000, 64}};
  for (const auto& c : cases)
    EXPECT_EQ(ThreadShares::CountFor(c.items, c.requested), c.shares) << c.items << " items, " << c.requested;
  // Unasked, a large job takes every core and no more.
  EXPECT_EQ(ThreadShares::CountFor(qsizetype(1) << 30, 0), std::min(QThread::idealThreadCount(), 64));
}

TEST(ThreadShares, SharesCoverEveryItemOnceAndTheFirstRunsOnTheCaller) {
  for (int parts : {1, 2, 5, 7}) {
    // 101 is prime, so with 2, 5 or 7 parts there is a remainder to hand out.
    constexpr qsizetype kItems = 101;
    // Atomic, as shares count at the same time; an item left out shows as 0, one covered twice as
    // 2.
    std::vector<std::atomic<int>> visits(kItems);
    std::atomic<bool> firstOnCaller{false};
    const Qt::HANDLE caller = QThread::currentThreadId();
    ThreadShares::Run(parts, [&](int part) {
      if (part == 0) firstOnCaller = QThread::currentThreadId() == caller;
      for (qsizetype i = ThreadShares::First(kItems, part, parts);
           i < ThreadShares::First(kItems, part + 1, parts); ++i)
        ++visits[size_t(i)];
    });
    for (qsizetype i = 0; i < kItems; ++i) EXPECT_EQ(visits[size_t(i)], 1) << parts << " parts, item " << i;
    EXPECT_TRUE(firstOnCaller) << parts;
  }
}

TEST(ThreadShares, AShareThatThrowsFailsTheRunOnlyAfterAllHaveEnded) {
  std::atomic<int> ended{0};
  EXPECT_THROW(ThreadShares::Run(4,
                                 [&](int part) {
                                   // Share 2 throws before counting, so 4 - 1 = 3 shares must have
                                   // ended when Run passes the exception on.
                                   if (part == 2) throw std::runtime_error("share failed");
                                   ++ended;
                                 }),
               std::runtime_error);
  EXPECT_EQ(ended, 3);
}
