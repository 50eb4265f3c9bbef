/*
 * Takes blocks from empty to just over 5 MiB through allocation, zero check, filling and freeing.
 */
#include "platform/memory/ZeroedBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

TEST(ZeroedBlock, SmallAndLargeBlocksComeZeroedAndWritable) {
  for (const std::size_t bytes :
       {std::size_t(0), std::size_t(1000), std::size_t(3) << 20, (std::size_t(5) << 20) + 7}) {
    SCOPED_TRACE(bytes);
    auto* block = static_cast<unsigned char*>(ZeroedBlock::Allocate(bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char b) { return b == 0; }));
    std::memset(block, 0xA5, bytes);  // every byte is the caller's
    // An empty block is non-null yet has no last byte: bytes - 1 would wrap around.
    if (bytes > 0) {
      EXPECT_EQ(block[bytes - 1], 0xA5);
    }
    ZeroedBlock::Free(block, bytes);
  }
  ZeroedBlock::Free(nullptr, 10);
}
