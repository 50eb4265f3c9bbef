#include "platform/memory/HeapMappedAhead.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/memory/MapInPages.h"

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator keeps its own heap
#else
constexpr bool kOwnAllocator = false;
#endif
}  // namespace

TEST(MapInPages, KeepsWhatTheMemoryHoldsAndCoversAnUnalignedRange) {
  std::vector<unsigned char> buffer(300000);
  std::iota(buffer.begin(), buffer.end(), 0);
  const std::vector<unsigned char> before = buffer;
  const std::size_t mapped = MapInPages(buffer.data() + 1001, 200003);
  if (mapped == 0) GTEST_SKIP() << "the system does not map pages ahead";
  EXPECT_GE(mapped, std::size_t(200003));
  EXPECT_EQ(buffer, before);
  EXPECT_EQ(MapInPages(nullptr, 100), 0u);
  EXPECT_EQ(MapInPages(buffer.data(), 0), 0u);
}

// Mapping ahead in steps: a further step only once what was mapped is spoken
// for, and the allocations said ahead are served from it; with a helper, the
// steps after the first are made ready on another thread. What the thread
// saves in page faults depends on the machine's load and is measured by
// bench/heap_mapped_ahead_bench, not here.
TEST(HeapMappedAhead, MapsInAStepAtATimeAsTheAllocationsComeNear) {
  constexpr std::size_t kStep = 2 << 20;
  constexpr std::size_t kBatch = 256 * 1024;
  constexpr std::size_t kBlock = 200;
  constexpr int kBatches = 40;
  // All kept to the end: a thread may take over the heap of the one before,
  // and free memory left there would stand in for the steps.
  std::vector<unsigned char*> blocks;
  blocks.reserve(2 * kBatches * kBatch / kBlock);
  for (const bool withHelper : {true, false}) {
    SCOPED_TRACE(withHelper ? "with a helper" : "without");
    std::vector<std::size_t> mappedAfter;
    std::size_t mappedOnHelper = 0;
    const std::size_t first = blocks.size();
    std::thread([&] {
      HeapMappedAhead ahead(kStep, withHelper);
      for (int batch = 0; batch < kBatches; ++batch) {
        ahead.WillAllocate(kBatch);
        mappedAfter.push_back(ahead.MappedBytes());
        for (std::size_t i = 0; i < kBatch / kBlock; ++i) {
          auto* block = static_cast<unsigned char*>(std::malloc(kBlock - 16));  // about kBlock with its word
          ASSERT_NE(block, nullptr);
          std::memset(block, batch + 1, kBlock - 16);
          blocks.push_back(block);
        }
      }
      mappedOnHelper = ahead.MappedOnHelperBytes();
    }).join();
    // The memory handed out stays the thread's to use after the helper has gone.
    for (std::size_t i = first; i < blocks.size(); ++i) {
      const unsigned char expected = static_cast<unsigned char>((i - first) / (kBatch / kBlock) + 1);
      ASSERT_EQ(blocks[i][0], expected) << i;
      ASSERT_EQ(blocks[i][kBlock - 17], expected) << i;
    }
    // Under a sanitizer the steps and their helper thread run all the same, but
    // its allocator keeps its own heap, so the figures say nothing.
    if (kOwnAllocator || mappedAfter.front() == 0) continue;
    // Eight batches to a step: the mapped bytes grow by a step every eighth batch.
    for (std::size_t batch = 0; batch < mappedAfter.size(); ++batch) {
      const std::size_t steps = batch / 8 + 1;
      EXPECT_GE(mappedAfter[batch], steps * kStep) << batch;
      EXPECT_LT(mappedAfter[batch], (steps + 1) * kStep) << batch;
    }
    if (withHelper) {
      // The first step is mapped in here, the four after it on the helper.
      EXPECT_GE(mappedOnHelper, 4 * kStep);
      EXPECT_LE(mappedOnHelper, mappedAfter.back() - kStep);
    } else {
      EXPECT_EQ(mappedOnHelper, 0u);
    }
  }
  for (unsigned char* block : blocks) std::free(block);
}

// A step prepared ahead is made ready on the helper while the thread does
// other work, and handed over at the first allocation. Without a helper,
// preparing does nothing and the step is mapped in when it is asked for.
TEST(HeapMappedAhead, AStepPreparedAheadIsMadeReadyOnTheHelper) {
  constexpr std::size_t kStep = 2 << 20;
  constexpr std::size_t kBlock = 200;
  std::vector<unsigned char*> blocks;
  blocks.reserve(2 * kStep / kBlock);
  for (const bool withHelper : {true, false}) {
    SCOPED_TRACE(withHelper ? "with a helper" : "without");
    std::size_t mappedBefore = 1;
    std::size_t mappedAfter = 0;
    std::size_t mappedOnHelper = 1;
    std::thread([&] {
      HeapMappedAhead ahead(kStep, withHelper);
      ahead.PrepareAhead(kStep);
      mappedBefore = ahead.MappedBytes();  // nothing is handed over before it is asked for
      ahead.WillAllocate(kStep / 2);
      mappedAfter = ahead.MappedBytes();
      mappedOnHelper = ahead.MappedOnHelperBytes();
      for (std::size_t i = 0; i < kStep / 2 / kBlock; ++i) {
        auto* block = static_cast<unsigned char*>(std::malloc(kBlock - 16));
        ASSERT_NE(block, nullptr);
        std::memset(block, 7, kBlock - 16);
        blocks.push_back(block);
      }
    }).join();
    EXPECT_EQ(mappedBefore, 0u);
    for (const unsigned char* block : blocks) ASSERT_EQ(block[kBlock - 17], 7);
    if (kOwnAllocator || mappedAfter == 0) continue;
    EXPECT_GE(mappedAfter, kStep);
    // The step's pages: mapped in on the helper, or here at the first allocation.
    EXPECT_EQ(mappedOnHelper, withHelper ? mappedAfter : 0u);
  }
  for (unsigned char* block : blocks) std::free(block);
}
