// With the arenas limited, threads that allocate at the same time share the
// few there are instead of each making one of its own.

#include "platform/memory/HeapArenas.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <barrier>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 6;
constexpr int kBlocks = 20000;

// The arenas there are once kThreads threads have allocated many blocks at
// the same time: the allocator makes a thread an arena of its own when the one
// it would take is busy.
int arenasWithThreadsAllocatingTogether() {
  std::barrier started(kThreads + 1);
  std::barrier allAllocated(kThreads + 1);
  std::barrier counted(kThreads + 1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      std::vector<void*> blocks;
      blocks.reserve(kBlocks);
      started.arrive_and_wait();
      for (int k = 0; k < kBlocks; ++k) blocks.push_back(std::malloc(64 + k % 512));
      allAllocated.arrive_and_wait();
      counted.arrive_and_wait();
      for (void* block : blocks) std::free(block);
    });
  }
  started.arrive_and_wait();
  allAllocated.arrive_and_wait();
  const int arenas = HeapArenas::Count();
  counted.arrive_and_wait();
  for (std::thread& thread : threads) thread.join();
  return arenas;
}

// Exits with the arena count (the limit is the process's for good, so each
// case runs in a process of its own).
[[noreturn]] void exitWithArenaCount(int limit) {
  if (limit > 0 && !HeapArenas::Limit(limit)) std::_Exit(100);
  std::_Exit(arenasWithThreadsAllocatingTogether());
}

TEST(HeapArenas, ThreadsAllocatingTogetherShareTheLimitedArenas) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own heaps";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int limit;
    int fewest;
    int most;
  };
  // Without a limit the busy threads make arenas of their own.
  for (const Case& c : {Case{0, 2, kThreads + 1}, Case{2, 1, 2}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.limit);
    EXPECT_EXIT(exitWithArenaCount(c.limit),
                [&](int status) {
                  return WIFEXITED(status) && WEXITSTATUS(status) >= c.fewest && WEXITSTATUS(status) <= c.most;
                },
                "");
  }
}

TEST(HeapArenas, ANonPositiveLimitIsRefused) {
  EXPECT_FALSE(HeapArenas::Limit(0));
  EXPECT_FALSE(HeapArenas::Limit(-3));
  EXPECT_GE(HeapArenas::Count(), 1);
}

}  // namespace
