// A caption kept as the end of its row's key: equal to the caption, in the
// key's memory when the key ends with it, and a text of its own otherwise.

#include <gtest/gtest.h>

#include <QString>

#include "core/SharedTail.h"

namespace {

QString madeText(const char* text) { return QString::fromUtf8(text); }  // a block of its own

TEST(SharedTail, EqualsTheTailAndSharesOnlyAnEnding) {
  struct Case {
    const char* whole;
    const char* tail;
    bool shares;
  } const cases[] = {
      {"Artist 00001Album 000001", "Album 000001", true},
      {"Album", "Album", true},  // the whole text
      {"ABBAGold", "gold", false},  // the end differs in case: a key compares folded, a caption does not
      {"Artist", "Album", false},
      {"Al", "Album", false},  // longer than the whole
      {"Artist", "", false},
      {"", "", false},
      {"Zoë Künstlerÿ", "Künstlerÿ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whole);
    const QString whole = madeText(c.whole);
    const QString tail = madeText(c.tail);
    const QString shared = SharedTail(whole, tail);
    EXPECT_EQ(shared, tail);
    EXPECT_EQ(shared.size(), tail.size());
    const bool inWhole = !shared.isEmpty() && shared.constData() >= whole.constData() &&
                         shared.constData() < whole.constData() + whole.size();
    EXPECT_EQ(inWhole, c.shares);
    if (c.shares) {
      EXPECT_EQ(shared.constData(), whole.constData() + whole.size() - tail.size());
      // Ends where the whole ends, on its null, as code reading utf16() expects.
      EXPECT_EQ(shared.utf16()[shared.size()], 0);
    } else if (!tail.isEmpty()) {
      EXPECT_TRUE(shared.isSharedWith(tail));
    }
  }
}

TEST(SharedTail, OutlivesTheWholeAndChangesAlone) {
  QString whole = madeText("Artist 00007Album 000042");
  QString caption = SharedTail(whole, QStringLiteral("Album 000042"));
  ASSERT_FALSE(caption.isDetached());
  caption[0] = u'a';  // a change to one is no change to the other
  EXPECT_EQ(caption, QStringLiteral("album 000042"));
  EXPECT_EQ(whole, QStringLiteral("Artist 00007Album 000042"));
  caption = SharedTail(whole, QStringLiteral("Album 000042"));
  whole = QString();  // the caption keeps the characters alive
  EXPECT_EQ(caption, QStringLiteral("Album 000042"));
  caption.append(QStringLiteral(" (Live)"));
  EXPECT_EQ(caption, QStringLiteral("Album 000042 (Live)"));
}

TEST(SharedTail, LeavesLiteralsAndRawDataAlone) {
  static const QChar raw[] = {u'A', u'r', u't', u'A', u'l', u'b'};
  const QString overRaw = QString::fromRawData(raw, 6);
  const QString tail = madeText("Alb");
  EXPECT_TRUE(SharedTail(overRaw, tail).isSharedWith(tail));
  EXPECT_TRUE(SharedTail(QStringLiteral("ArtAlb"), tail).isSharedWith(tail));
}

}  // namespace
