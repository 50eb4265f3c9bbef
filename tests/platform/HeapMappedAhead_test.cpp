#include "platform/memory/HeapMappedAhead.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/memory/MapInPages.h"

namespace {
long threadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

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
// for, and the allocations said ahead find their pages mapped; with a helper,
// the steps after the first are made ready on another thread.
TEST(HeapMappedAhead, MapsInAStepAtATimeAsTheAllocationsComeNear) {
  constexpr std::size_t kStep = 2 << 20;
  constexpr std::size_t kBatch = 256 * 1024;
  constexpr std::size_t kBlock = 200;
  constexpr long kStepPages = long(kStep / 4096);
  // All kept to the end: a thread may take over the heap of the one before,
  // and free memory left there would stand in for the steps.
  std::vector<void*> blocks;
  blocks.reserve(2 * 40 * kBatch / kBlock);
  MapInPages(blocks.data(), blocks.capacity() * sizeof(void*));
  for (const bool withHelper : {true, false}) {
    SCOPED_TRACE(withHelper ? "with a helper" : "without");
    std::vector<std::size_t> mappedAfter;
    long faults = 0;
    long mappingFaults = 0;  // the pages this thread mapped in itself
    std::thread([&] {
      HeapMappedAhead ahead(kStep, withHelper);
      for (int batch = 0; batch < 40; ++batch) {
        const long beforeMapping = threadPageFaults();
        ahead.WillAllocate(kBatch);
        mappingFaults += threadPageFaults() - beforeMapping;
        mappedAfter.push_back(ahead.MappedBytes());
        const long before = threadPageFaults();
        for (std::size_t i = 0; i < kBatch / kBlock; ++i) {
          void* block = std::malloc(kBlock - 16);  // about kBlock with the allocator's own word
          std::memset(block, 1, kBlock - 16);
          blocks.push_back(block);
        }
        faults += threadPageFaults() - before;
      }
    }).join();
    // Under a sanitizer the steps and their helper thread run all the same, but
    // its allocator keeps its own heap, so the figures say nothing.
    if (kOwnAllocator || mappedAfter.front() == 0) continue;
    // Eight batches to a step: the mapped bytes grow by a step every eighth batch.
    for (std::size_t batch = 0; batch < mappedAfter.size(); ++batch) {
      const std::size_t steps = batch / 8 + 1;
      EXPECT_GE(mappedAfter[batch], steps * kStep) << batch;
      EXPECT_LT(mappedAfter[batch], (steps + 1) * kStep) << batch;
    }
    // 10 MB in fresh pages would be about 2,500 faults.
    EXPECT_LT(faults, 150);
    if (withHelper) {
      // About the first step's pages: the four after it were mapped elsewhere.
      EXPECT_LT(mappingFaults, 2 * kStepPages);
    } else {
      EXPECT_GT(mappingFaults, 4 * kStepPages);
    }
  }
  for (void* block : blocks) std::free(block);
}

// A step prepared ahead is made ready on the helper while the thread does
// other work: its first allocations find the pages mapped, and the thread
// maps in none of them itself. Without a helper, preparing does nothing.
TEST(HeapMappedAhead, AStepPreparedAheadIsMadeReadyOnTheHelper) {
  constexpr std::size_t kStep = 2 << 20;
  constexpr std::size_t kBlock = 200;
  constexpr long kStepPages = long(kStep / 4096);
  std::vector<void*> blocks;
  blocks.reserve(2 * kStep / kBlock);
  MapInPages(blocks.data(), blocks.capacity() * sizeof(void*));
  for (const bool withHelper : {true, false}) {
    SCOPED_TRACE(withHelper ? "with a helper" : "without");
    std::size_t mappedBefore = 1;
    std::size_t mappedAfter = 0;
    long mappingFaults = 0;
    long faults = 0;
    std::thread([&] {
      HeapMappedAhead ahead(kStep, withHelper);
      ahead.PrepareAhead(kStep);
      mappedBefore = ahead.MappedBytes();  // nothing is handed over before it is asked for
      const long beforeMapping = threadPageFaults();
      ahead.WillAllocate(kStep / 2);
      mappingFaults = threadPageFaults() - beforeMapping;
      mappedAfter = ahead.MappedBytes();
      const long before = threadPageFaults();
      for (std::size_t i = 0; i < kStep / 2 / kBlock; ++i) {
        void* block = std::malloc(kBlock - 16);
        std::memset(block, 1, kBlock - 16);
        blocks.push_back(block);
      }
      faults = threadPageFaults() - before;
    }).join();
    EXPECT_EQ(mappedBefore, 0u);
    if (kOwnAllocator || mappedAfter == 0) continue;
    EXPECT_GE(mappedAfter, kStep);
    // 1 MB in fresh pages would be about 250 faults.
    EXPECT_LT(faults, 40);
    // The step's pages: mapped in elsewhere, or here at the first allocation.
    if (withHelper) {
      EXPECT_LT(mappingFaults, kStepPages / 8);
    } else {
      EXPECT_GT(mappingFaults, kStepPages / 4);
    }
  }
  for (void* block : blocks) std::free(block);
}
