#include "platform/memory/HugePageSlabs.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/memory/SlabAllocator.h"

namespace {

struct Block {
  unsigned char* data;
  std::size_t bytes;
  unsigned char fill;
};

// Slabs are off where the memory is checked: every block comes from the heap.
bool slabsOff() { return !HugePageSlabs::Enabled(); }

// Carves blocks of mixed sizes on a thread of its own, each filled with a
// byte of its own, and hands them over once the thread has ended.
std::vector<Block> carveOnAThread(std::size_t totalBytes, unsigned seed) {
  std::vector<Block> blocks;
  std::thread([&] {
    std::mt19937 random(seed);
    for (std::size_t carved = 0; carved < totalBytes;) {
      const std::size_t bytes = 1 + random() % 400;
      auto* data = static_cast<unsigned char*>(HugePageSlabs::Allocate(bytes));
      if (data == nullptr) return;
      const auto fill = static_cast<unsigned char>(random());
      std::memset(data, fill, bytes);
      blocks.push_back({data, bytes, fill});
      carved += bytes;
    }
  }).join();
  return blocks;
}

bool intact(const Block& block) {
  for (std::size_t i = 0; i < block.bytes; ++i) {
    if (block.data[i] != block.fill) return false;
  }
  return true;
}

}  // namespace

TEST(HugePageSlabs, BlocksAreAlignedApartAndSlabsGoOnceTheirBlocksAndThreadHaveGone) {
  if (slabsOff()) GTEST_SKIP() << "slabs are off where the memory is checked";
  const std::size_t before = HugePageSlabs::LiveSlabs();
  // Three threads, each carving more than two slabs' worth.
  std::vector<std::vector<Block>> perThread;
  for (unsigned seed = 1; seed <= 3; ++seed) perThread.push_back(carveOnAThread(9u << 20, seed));
  std::size_t count = 0;
  for (const auto& blocks : perThread) {
    ASSERT_FALSE(blocks.empty());
    count += blocks.size();
    for (const Block& block : blocks) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data) % HugePageSlabs::kAlignment, 0u);
      // A block another one overlapped would have lost its fill.
      ASSERT_TRUE(intact(block));
    }
  }
  EXPECT_GE(HugePageSlabs::LiveSlabs(), before + 9) << count << " blocks";
  // Given back from here and from other threads, in any order.
  std::thread([&] {
    for (const Block& block : perThread[0]) HugePageSlabs::Free(block.data);
  }).join();
  for (auto it = perThread[1].rbegin(); it != perThread[1].rend(); ++it) HugePageSlabs::Free(it->data);
  EXPECT_GE(HugePageSlabs::LiveSlabs(), before + 3) << "the third thread's blocks still hold theirs";
  for (const Block& block : perThread[2]) {
    EXPECT_TRUE(intact(block));
    HugePageSlabs::Free(block.data);
  }
  EXPECT_EQ(HugePageSlabs::LiveSlabs(), before);
}

TEST(HugePageSlabs, RefusesWhatASlabIsNotForAndFreesNothingForNull) {
  if (slabsOff()) GTEST_SKIP() << "slabs are off where the memory is checked";
  EXPECT_EQ(HugePageSlabs::Allocate(0), nullptr);
  EXPECT_EQ(HugePageSlabs::Allocate(HugePageSlabs::kMaxBlock + 1), nullptr);
  HugePageSlabs::Free(nullptr);
  std::size_t before = 0;
  std::thread([&] {
    before = HugePageSlabs::LiveSlabs();
    void* largest = HugePageSlabs::Allocate(HugePageSlabs::kMaxBlock);
    ASSERT_NE(largest, nullptr);
    std::memset(largest, 7, HugePageSlabs::kMaxBlock);
    HugePageSlabs::Free(largest);
    EXPECT_EQ(HugePageSlabs::LiveSlabs(), before + 1) << "the thread still carves from its slab";
  }).join();
  EXPECT_EQ(HugePageSlabs::LiveSlabs(), before);
}

// A thread that ends gives back the part of its slab it never carved, which
// a huge page would otherwise keep in memory with the blocks that live on.
TEST(HugePageSlabs, AnEndedThreadsUncarvedRestLeavesMemory) {
  if (slabsOff()) GTEST_SKIP() << "slabs are off where the memory is checked";
  const std::vector<Block> blocks = carveOnAThread(3000, 5);
  ASSERT_FALSE(blocks.empty());
  constexpr std::size_t kSlabBytes = std::size_t(4) << 20;
  const auto slab = reinterpret_cast<std::uintptr_t>(blocks.front().data) & ~(kSlabBytes - 1);
  const auto page = std::size_t(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident(kSlabBytes / page);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(slab), kSlabBytes, resident.data()), 0);
  const auto pages = std::count_if(resident.begin(), resident.end(), [](unsigned char in) { return in & 1; });
  EXPECT_LE(pages, 2) << "the slab's pages in memory";
  for (const Block& block : blocks) {
    EXPECT_TRUE(intact(block));
    HugePageSlabs::Free(block.data);
  }
}

// The shared pointers of an import: object and counters in one slab block,
// the last owner on another thread giving it back.
TEST(SlabAllocator, MakesSharedObjectsWhoseLastOwnerGivesTheBlockBack) {
  if (slabsOff()) GTEST_SKIP() << "slabs are off where the memory is checked";
  const std::size_t before = HugePageSlabs::LiveSlabs();
  std::vector<std::shared_ptr<std::vector<int>>> made;
  std::thread([&] {
    for (int i = 0; i < 1000; ++i)
      made.push_back(std::allocate_shared<std::vector<int>>(SlabAllocator<std::vector<int>>(), 3, i));
  }).join();
  EXPECT_EQ(HugePageSlabs::LiveSlabs(), before + 1);
  EXPECT_EQ((*made[999])[2], 999);
  std::thread([moved = std::move(made)]() mutable { moved.clear(); }).join();
  EXPECT_EQ(HugePageSlabs::LiveSlabs(), before);
}
