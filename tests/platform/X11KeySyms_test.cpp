// The Qt keys a shortcut text can name and the X key symbols they are grabbed and heard as.

#include "platform/keygrab/X11KeySyms.h"

#include <gtest/gtest.h>

#include <QList>

#include "platform/keys/KeyText.h"

namespace {

struct SymCase {
  const char* text;              // the key's shortcut text
  QList<unsigned long> symbols;  // what it is grabbed as
  unsigned long heardAs;         // the first level's symbol a press of it reports
};

class X11KeySymsTest : public ::testing::TestWithParam<SymCase> {};

TEST_P(X11KeySymsTest, AKeyIsGrabbedAndHeardAsItsText) {
#ifndef QORVANE_HAVE_X11_KEYGRAB
  GTEST_SKIP() << "built without X11";
#endif
  const SymCase& c = GetParam();
  const QKeySequence sequence = KeyText::KeySequenceOf(QString::fromLatin1(c.text));
  ASSERT_FALSE(sequence.isEmpty());
  EXPECT_EQ(X11KeySyms::KeySymsOf(sequence[0].key()), c.symbols);
  const int heard = X11KeySyms::QtKeyOf(c.heardAs);
  EXPECT_EQ(KeyText::ShortCutText(heard, sequence[0].keyboardModifiers()), QString::fromLatin1(c.text));
}

// Symbol values as X11's keysymdef.h gives them.
INSTANTIATE_TEST_SUITE_P(Keys, X11KeySymsTest,
                         ::testing::Values(SymCase{"F1", {0xffbe}, 0xffbe}, SymCase{"F12", {0xffc9}, 0xffc9},
                                           SymCase{"F24", {0xffd5}, 0xffd5},
                                           SymCase{"Ctrl+Alt+P", {0x70}, 0x70},
                                           SymCase{"Shift+A", {0x61}, 0x61}, SymCase{"7", {0x37}, 0x37},
                                           SymCase{"Enter", {0xff0d, 0xff8d}, 0xff8d},
                                           SymCase{"PgDn", {0xff56}, 0xff56}, SymCase{"Space", {0x20}, 0x20},
                                           SymCase{"Esc", {0xff1b}, 0xff1b},
                                           SymCase{"Del", {0xffff}, 0xffff}));

TEST(X11KeySyms, ASymbolWithoutAKeyAndAKeyWithoutASymbolAreNone) {
  EXPECT_EQ(X11KeySyms::QtKeyOf(0xffe1), 0);  // Shift_L: a modifier alone
  EXPECT_EQ(X11KeySyms::QtKeyOf(0), 0);
  EXPECT_TRUE(X11KeySyms::KeySymsOf(Qt::Key_VolumeUp).isEmpty());
}

}  // namespace
