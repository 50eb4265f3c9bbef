/*
 * Checks, for sort modes 1 to 9, which two texts GetCategories files a song under, and which modes
 * the browser's flags show with sub-items, with covers or grouped.
 */
#include "library/LibraryCategories.h"

#include <gtest/gtest.h>

#include "core/TSong.h"

namespace {
// The default genre and year are the categories that the rows for modes 3 and 4 expect.
TSongPtr makeSong(const char* artist, const char* album, const char* genre = "Rock",
                  const char* year = "1998") {
  return std::make_shared<TSong>("Title", artist, album, "/m/a.mp3", genre, year, "1", "Rock", 0, 0);
}
}  // namespace

TEST(GetCategories, EveryLayoutFilesTheSongUnderItsTwoLevels) {
  struct Case {
    int mode;
    const char* artist;
    const char* album;
    const char* category;
    const char* subCategory;  // "<kept>": the caller's text stays
  } cases[] = {
      {1, "Zefra", "Gold", "Zefra", "Gold"},
      {2, "The Lamps", "Gold", "L", "Lamps, The"},
      {2, "the hollows", "Gold", "h", "hollows, The"},
      {2, "Zefra", "Gold", "Z", "Zefra"},
      {2, "", "Gold", "", ""},
      {3, "Various Artists", "Hits", "Rock", "Various Artists"},
      {4, "Zefra", "Gold", "1998", "Zefra"},
      {5, "Zefra", "Gold", "Zefra", "<kept>"},
      {6, "Zefra", "Gold", "Gold", "<kept>"},
      {7, "The Lamps", "Coastline", "Lamps, The", "Coastline"},
      {8, "Various Artists", "Hits", "Hits", "Various Artists"},
      {9, "Zefra", "Gold", "Zefra", "<kept>"},
  };
  for (const Case& c : cases) {
    const TSongPtr song = makeSong(c.artist, c.album);
    // The marker tells an output left alone from one set to empty: mode 2 without an artist must
    // empty both, while mode 5 sets only the category.
    QString category = "<kept>", subCategory = "<kept>";
    GetCategories(c.mode, category, subCategory, *song);
    EXPECT_EQ(category, c.category) << "mode " << c.mode << " " << c.artist;
    EXPECT_EQ(subCategory, c.subCategory) << "mode " << c.mode << " " << c.artist;
  }
}

TEST(GetCategories, LayoutFlagsOfTheBrowser) {
  // The ranges leave a gap: modes 5 and 6 show neither sub-items nor covers.
  for (int mode = 1; mode <= 9; ++mode) {
    EXPECT_EQ(SortModeShowsSubItems(mode), mode <= 4) << mode;
    EXPECT_EQ(SortModeShowsCovers(mode), mode >= 7) << mode;
    EXPECT_EQ(SortModeGrouped(mode), mode == 8) << mode;
  }
}
