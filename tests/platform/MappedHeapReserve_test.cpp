/*
 * Checks that memory mapped ahead of use keeps its contents and spares later allocations their
 * page faults. The first test calls MapInPages on a range directly; the second holds a
 * MappedHeapReserve on a thread of its own and counts that thread's faults. Both skip where zero
 * bytes are reported as mapped.
 */
#include "platform/memory/MappedHeapReserve.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/memory/MapInPages.h"

namespace {
// Counts minor faults of the calling thread only, so it must be called on the thread being
// measured.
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
  // The values wrap after 255, so the buffer holds a repeating pattern in which a page cleared by
  // the mapping would show.
  std::iota(buffer.begin(), buffer.end(), 0);
  const std::vector<unsigned char> before = buffer;
  const std::size_t mapped = MapInPages(buffer.data() + 1001, 200003);
  if (mapped == 0) GTEST_SKIP() << "the system does not map pages ahead";
  EXPECT_GE(mapped, std::size_t(200003));
  EXPECT_EQ(buffer, before);
  EXPECT_EQ(MapInPages(nullptr, 100), 0u);
  EXPECT_EQ(MapInPages(buffer.data(), 0), 0u);
}

// The point of the reserve: the small allocations that follow it on its
// thread find their pages mapped already.
TEST(MappedHeapReserve, SmallAllocationsAfterItTakeAlmostNoPageFaults) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator";
  constexpr std::size_t kReserve = 24 << 20;
  constexpr std::size_t kBlock = 160;
  constexpr std::size_t kBlocks = (16 << 20) / kBlock;
  std::size_t mapped = 0;
  long faults = -1;
  bool contentsKept = true;
  std::thread([&] {
    const MappedHeapReserve reserve(kReserve);
    mapped = reserve.MappedBytes();
    std::vector<char*> blocks;
    blocks.reserve(kBlocks);
    // The pointer array is mapped before counting starts: 104,857 pointers of 8 bytes span about
    // 205 pages, enough to break the limit of 100 faults by themselves.
    MapInPages(blocks.data(), kBlocks * sizeof(char*));
    const long before = threadPageFaults();
    for (std::size_t i = 0; i < kBlocks; ++i) {
      char* block = static_cast<char*>(std::malloc(kBlock));
      std::memset(block, int(i), kBlock);
      blocks.push_back(block);
    }
    faults = threadPageFaults() - before;
    // Checked after the faults are counted, so these reads cannot add to the number.
    for (std::size_t i = 0; i < kBlocks; ++i) contentsKept &= blocks[i][kBlock - 1] == char(i);
    for (char* block : blocks) std::free(block);
  }).join();
  if (mapped == 0) GTEST_SKIP() << "the system does not map pages ahead";
  EXPECT_GE(mapped, kReserve);
  EXPECT_TRUE(contentsKept);
  // 16 MB in fresh pages would be about 4,000 faults.
  EXPECT_LT(faults, 100) << "of " << (16 << 20) / 4096 << " pages";
}
