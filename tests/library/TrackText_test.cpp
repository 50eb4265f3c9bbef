/*
 * Checks how a typed track becomes the stored track text, how that text is shown in a field, and
 * which number is read back from it. The stored form pads numbers to two digits and ends in a dot
 * and a space.
 */
#include "library/TrackText.h"

#include <gtest/gtest.h>

namespace {

TEST(EditedTrackText, TypedTracksBecomeTrackTextsAndEmptyOrZeroLeaveTheTrack) {
  // Each side of the slash counts by its leading digits, so "5a/3b" gives "05/03. ", and "x"
  // counts as zero. A total of zero or none drops the slash.
  const std::pair<const char*, const char*> cases[] = {
      {"7/12", "07/12. "},  {"12", "12. "}, {"12/9", "12/09. "},  {"x", "00. "},
      {"3", "03. "},        {"07", "07. "}, {"7/0", "07. "},      {"7/", "07. "},
      {"5a/3b", "05/03. "}, {" 4", "04. "}, {"10/10", "10/10. "},
  };
  for (const auto& [typed, track] : cases) {
    const std::optional<QString> edited = EditedTrackText(QString::fromLatin1(typed));
    ASSERT_TRUE(edited.has_value()) << typed;
    EXPECT_EQ(*edited, QString::fromLatin1(track)) << typed;
  }
  for (const char* unchanged : {"", "0"})
    EXPECT_FALSE(EditedTrackText(QString::fromLatin1(unchanged))) << unchanged;
}

TEST(ShownTrackText, TheFieldShowsTheTrackUpToItsFirstDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"05/12. ", "05/12"}, {"??. ", "??"}, {"07. ", "07"}, {"7", "7"}, {"", ""}, {"1.2.", "1"},
  };
  for (const auto& [stored, shown] : cases) {
    EXPECT_EQ(ShownTrackText(QString::fromLatin1(stored)), QString::fromLatin1(shown)) << stored;
  }
}

// What the editor writes comes back as the number the file gets.
TEST(TrackNumber, EditedTrackTextsGiveTheNumberTyped) {
  // "123" shows that two digits are a minimum width, not a limit.
  const std::pair<const char*, unsigned> cases[] = {{"7/12", 7}, {"12", 12}, {"x", 0}, {"123", 123}};
  for (const auto& [typed, number] : cases) {
    EXPECT_EQ(TrackNumber(*EditedTrackText(QString::fromLatin1(typed))), number) << typed;
  }
}

}  // namespace
