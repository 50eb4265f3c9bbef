// The classic spectrum's bands: which magnitudes each band reads and how tall its bar is.

#include "controls/SpectrumBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<float> Silence() { return std::vector<float>(SpectrumBands::kValues, 0.0f); }

// The bands a single value at index lifts above silence (-4).
std::vector<int> LiftedBands(int bands, int index, float value) {
  std::vector<float> data = Silence();
  data[index] = value;
  std::vector<int> heights;
  SpectrumBands::Heights(data.data(), bands, 60, heights);
  std::vector<int> lifted;
  for (int b = 0; b < int(heights.size()); ++b) {
    if (heights[b] != -4) lifted.push_back(b);
  }
  return lifted;
}

TEST(SpectrumBands, HeightsFollowTheRootOfTheSumOverTheLogOfTheBandWidth) {
  struct Case {
    const char* name;
    float value;  // at index 0, band 0's only value
    int height;
    int expected;
  };
  // 0.1 / log10(11) = 0.09602; sqrt = 0.30988; * 1.8 * 60 - 4 = 29.47.
  const Case cases[] = {
      {"quiet tone", 0.1f, 60, 29},
      {"same tone, taller panel", 0.1f, 130, 68},  // 0.30988 * 234 - 4 = 68.5
      {"silence", 0.0f, 60, -4},
      {"negative sum", -0.5f, 60, 0},
      {"loud tone is cut to the panel", 100.0f, 60, 59},
      {"huge value is cut, not overflowed", 1e30f, 60, 59},
      {"infinite value is cut", std::numeric_limits<float>::infinity(), 60, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> data = Silence();
    data[0] = c.value;
    std::vector<int> heights;
    SpectrumBands::Heights(data.data(), 8, c.height, heights);
    ASSERT_EQ(heights.size(), 8u);
    EXPECT_EQ(heights[0], c.expected);
    for (int b = 1; b < 8; ++b) EXPECT_EQ(heights[b], -4) << "band " << b;
  }
}

TEST(SpectrumBands, ABandSumsItsValuesAndDividesByTheLogOfTheirCountPlusTen) {
  // At 8 bands the edges are 2^(20/9) = 4.7 and 2^(30/9) = 10.1: band 3 reads indices 4..9.
  std::vector<float> data = Silence();
  for (int i = 4; i < 10; ++i) data[i] = 0.01f;
  std::vector<int> heights;
  SpectrumBands::Heights(data.data(), 8, 60, heights);
  // sum 0.06 / log10(16) = 0.04983; sqrt = 0.22322; * 108 - 4 = 20.1
  EXPECT_EQ(heights[3], 20);
  EXPECT_EQ(heights[2], -4);
  EXPECT_EQ(heights[4], -4);
}

TEST(SpectrumBands, BandsWhoseEdgesCrowdTogetherReadExactlyOneValueEach) {
  // At 128 bands the edges 2^(10b/129) stay at or below the band before up to band 82: each of
  // those bands reads the one value at its own index.
  for (const int index : {0, 1, 2, 40, 82}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(LiftedBands(128, index, 0.1f), std::vector<int>{index});
  }
  // Past the crowding band 83 reads up to its edge 2^(830/129) = 86.5.
  for (const int index : {83, 84, 85}) EXPECT_EQ(LiftedBands(128, index, 0.1f), std::vector<int>{83});
}

TEST(SpectrumBands, ReportsTheHighestIndexTheBandsReadAndNothingPastItCounts) {
  struct Case {
    int bands;
    int lastRead;
  };
  // 53 bands are an 800-pixel panel's; 128 a full-HD one's.
  const Case cases[] = {{8, 218}, {41, 735}, {53, 791}, {128, 918}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands);
    std::vector<float> data = Silence();
    std::vector<int> silent;
    EXPECT_EQ(SpectrumBands::Heights(data.data(), c.bands, 60, silent), c.lastRead);
    if (c.bands == 0) continue;
    EXPECT_EQ(LiftedBands(c.bands, c.lastRead, 0.1f), std::vector<int>{c.bands - 1});
    EXPECT_TRUE(LiftedBands(c.bands, c.lastRead + 1, 0.1f).empty());
  }
}

TEST(SpectrumBands, MoreBandsThanValuesStopReadingAtTheLastValue) {
  std::vector<float> data(SpectrumBands::kValues, 1.0f);
  std::vector<int> heights;
  EXPECT_EQ(SpectrumBands::Heights(data.data(), 3000, 60, heights), SpectrumBands::kValues - 1);
  ASSERT_EQ(heights.size(), 3000u);
  EXPECT_EQ(heights[SpectrumBands::kValues - 1], 59);
  EXPECT_EQ(heights[SpectrumBands::kValues], -4);
  EXPECT_EQ(heights[2999], -4);
}

}  // namespace
