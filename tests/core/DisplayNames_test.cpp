/*
 * Tables of input and expected output pin how a leading "the" in any case moves to the end as ",
 * The", and what capitalising words adds. A lone "the" has nothing to follow it and stays.
 */
#include "core/DisplayNames.h"

#include <gtest/gtest.h>

// Here the text is trimmed before the article is looked for, so "the  " shrinks to "the" and
// stays.
TEST(FormatDisplayName, WithoutCapitalisation) {
  const struct {
    const char* text;
    const char* display;
  } cases[] = {
      {"  The Lamps ", "Lamps, The"}, {"Theatre", "Theatre"}, {"the", "the"}, {"THE END", "END, The"},
      {"\tthe x\n", "x, The"},        {"the  ", "the"},       {"", ""},       {"abc def", "abc def"},
      {"the éclair", "éclair, The"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDisplayName(QString::fromUtf8(c.text), false), QString::fromUtf8(c.display)) << c.text;
  }
}

TEST(FormatDisplayName, WithCapitalisation) {
  const struct {
    const char* text;
    const char* display;
  } cases[] = {
      {"the blue hours (live in town)", "Blue Hours (Live In Town), The"},
      {"éclair au chocolat", "éclair Au Chocolat"},
      {" the x", " The X"},  // not trimmed, so no ", The"
      {"  The Lamps ", "  The Lamps "},
      {"THE END", "END, The"},
      {"a  b((c", "A  B((C"},
      {"mIXED case", "MIXED Case"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDisplayName(QString::fromUtf8(c.text), true), QString::fromUtf8(c.display)) << c.text;
  }
}

// The option is process-wide state: each call sets it first, and the test leaves it false.
TEST(FormatDisplayName, TheOneArgumentFormFollowsTheOptionMirror) {
  SetFirstLetterToUppercase(true);
  EXPECT_EQ(FormatDisplayName(QStringLiteral("the lamps")), QStringLiteral("Lamps, The"));
  SetFirstLetterToUppercase(false);
  EXPECT_EQ(FormatDisplayName(QStringLiteral("the lamps")), QStringLiteral("lamps, The"));
}
