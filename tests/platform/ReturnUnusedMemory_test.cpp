#include "platform/memory/ReturnUnusedMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The shape a busy hour leaves: many blocks freed below one that stays, so the
// allocator cannot shorten its heap and keeps the freed pages resident.
TEST(ReturnUnusedMemory, FreedPagesBelowABlockThatStaysGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own free lists";
#else
  constexpr size_t kBlock = 40 * 1024;  // below the allocator's own mapping threshold
  constexpr int kBlocks = 1536;         // 60 MB
  ASSERT_GT(ResidentAnonymousKb(), 0);
  std::vector<void*> blocks;
  blocks.reserve(kBlocks);
  for (int i = 0; i < kBlocks; ++i) {
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5a, kBlock);
    blocks.push_back(block);
  }
  // The last block stays, above all the others.
  for (int i = 0; i < kBlocks - 1; ++i) std::free(blocks[size_t(i)]);
  const long long held = ResidentAnonymousKb();
  ReturnUnusedMemory();
  const long long after = ResidentAnonymousKb();
  std::free(blocks.back());
  // Without the return, the freed 60 MB stay resident under the block that stays.
  EXPECT_GT(held - after, 40 * 1024) << "resident before " << held << " kB, after " << after << " kB";
#endif
}
