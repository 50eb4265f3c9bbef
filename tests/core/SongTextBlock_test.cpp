/*
 * Builds blocks of several byte texts from lists of part sizes and checks what can be read from
 * them, with and without a slab. One parameterised test does all the work: it makes a block, reads
 * each part back, compares the block with equal and changed lists, then walks through its hold
 * count.
 */
#include "core/SongTextBlock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "platform/memory/HugePageSlabs.h"

namespace {

struct BlockCase {
  const char* name;
  // The running sum matters: 30000 + 35534 + 1 ends at 65535, the largest number two bytes hold,
  // while 30000 + 35535 + 1 ends at 65536.
  std::vector<int> partSizes;
  bool inSlab;
};

class SongTextBlockSizes : public ::testing::TestWithParam<BlockCase> {};

// Each part filled with its own letter, so a part read from the wrong place shows.
std::vector<QByteArray> partsOf(const std::vector<int>& sizes) {
  std::vector<QByteArray> parts;
  for (std::size_t i = 0; i < sizes.size(); ++i) parts.push_back(QByteArray(sizes[i], char('a' + i)));
  return parts;
}

}  // namespace

TEST_P(SongTextBlockSizes, EveryPartReadsBackWhateverTheBlocksSize) {
  const BlockCase& c = GetParam();
  const std::vector<QByteArray> texts = partsOf(c.partSizes);
  const std::vector<QByteArrayView> parts(texts.begin(), texts.end());
  const SongTextBlock* block = SongTextBlock::Make(parts, c.inSlab);
  ASSERT_EQ(block->Count(), int(parts.size()));
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_TRUE(block->Part(int(i)) == parts[i]) << i;
  EXPECT_TRUE(block->Holds(parts));
  std::vector<QByteArray> other = texts;
  // Just the last part grows, by one byte, so Holds must compare to the very end.
  other.back() += 'z';
  const std::vector<QByteArrayView> otherParts(other.begin(), other.end());
  EXPECT_FALSE(block->Holds(otherParts));
  // Make returns the block held once and Hold makes it two, so the block outlives the first
  // Release.
  block->Hold();
  block->Release();
  EXPECT_TRUE(block->Part(0) == parts[0]) << "still held once";
  block->Release();
}

// Around the size where a block's part ends stop fitting in two bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, SongTextBlockSizes,
                         ::testing::Values(BlockCase{"Empty", {0, 0, 0}, false},
                                           BlockCase{"Song", {12, 9, 1}, true},
                                           BlockCase{"LastByteOfNarrow", {30000, 35534, 1}, false},
                                           BlockCase{"FirstByteOfWide", {30000, 35535, 1}, false},
                                           BlockCase{"WideInSlab", {20000, 50000, 3, 0, 4}, true},
                                           BlockCase{"Huge", {200000, 0, 70000}, false}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) {
                           return std::string(info.param.name);
                         });
