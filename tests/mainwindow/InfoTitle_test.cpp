/*
 * Checks that InfoTitle ends its text with a space and shortens texts from 60 characters on.
 */
#include "mainwindow/InfoTitle.h"

#include <gtest/gtest.h>

namespace {

struct InfoTitleCase {
  int length;
  QString expected;
};

// Repeats a to z, so a shorter result is a prefix of a longer one.
QString letters(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QChar(u'a' + i % 26);
  return text;
}

class InfoTitleLengths : public ::testing::TestWithParam<InfoTitleCase> {};

TEST_P(InfoTitleLengths, CutsLongTexts) {
  EXPECT_EQ(InfoTitle(letters(GetParam().length)), GetParam().expected);
}

// At 60 letters, 56 remain, followed by three dots and the space.
INSTANTIATE_TEST_SUITE_P(Cases, InfoTitleLengths,
                         ::testing::Values(InfoTitleCase{59, letters(59) + " "},
                                           InfoTitleCase{60, letters(56) + "... "}, InfoTitleCase{0, " "}));

}  // namespace
