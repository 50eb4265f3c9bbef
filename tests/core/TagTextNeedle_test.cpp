/*
 * Tests a case-insensitive search in UTF-8 bytes against the plain way of doing it, which decodes
 * the field and asks QString. The first test pairs every needle with every field and takes Qt's
 * answer as the right one. The second holds its expected answers as fixed values, so a change in
 * the folding rule shows even if both ways change together.
 */
#include "core/TagTextNeedle.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace {

// The rule the search has always used: decode, then QString's case-insensitive contains.
bool plainRule(const QByteArray& utf8, const QString& text) {
  // Bytes that are no valid UTF-8 decode to U+FFFD, so a needle of that character finds a damaged
  // field. An empty text is contained in every string, the empty one included.
  return QString::fromUtf8(utf8).contains(text, Qt::CaseInsensitive);
}

QList<QByteArray> fields() {
  QList<QByteArray> fields;
  // Chosen for the edges: an empty field, characters of one to four bytes, the Kelvin sign and the
  // long s, which fold to ASCII letters, and "@[`{", the direct neighbours of A to Z and a to z.
  for (const QString& text :
       {QString(), QStringLiteral("Abc"), QStringLiteral("ABBA"), QStringLiteral("abba live at home"),
        QStringLiteral("Kelvin"), QStringLiteral("\u212Aelvin"), QStringLiteral("Sm\u00f8rrebr\u00f8d"),
        QStringLiteral("\u00c9mile"), QStringLiteral("\u4e2d\u6587"), QStringLiteral("1999"),
        QStringLiteral("0085"), QStringLiteral("x\U0001F3B5y"), QStringLiteral("\u017Fun"),
        QStringLiteral("Stra\u00dfe"), QStringLiteral("AC/DC"), QStringLiteral("@[`{ZzAa"),
        QStringLiteral("a long title of forty characters or so, a"), QStringLiteral("\u00c5rtist Abc")})
    fields << text.toUtf8();
  // Bytes that are not UTF-8, as a damaged tag may hold: decoded as Qt decodes them.
  fields << QByteArray(
                "\xC3"
                "Abc")
         << QByteArray(
                "ab\xFF"
                "c");
  // In the first damaged field, C3 opens a two-byte character that A cannot continue, so it alone
  // becomes U+FFFD and "abc" is found. In the second, FF stands between ab and c, so "abc" is not.
  // The literals are split because a hex escape takes in every hex digit after it, and A, b and c
  // are such digits.
  return fields;
}

}  // namespace

TEST(TagTextNeedle, AnswersAsDecodingAndQStringContainsDo) {
  // Some needles miss narrowly: "e, a" differs from the end of the long title, "o, a", in its
  // first letter, and "abba live at home and more" starts like a field but runs past its end.
  const QString needles[] = {QStringLiteral("a"),
                             QStringLiteral("A"),
                             QStringLiteral("abba"),
                             QStringLiteral("BB"),
                             QStringLiteral("k"),
                             QStringLiteral("K"),
                             QStringLiteral("\u212A"),
                             QStringLiteral("kel"),
                             QStringLiteral("\u00e9m"),
                             QStringLiteral("\u00c9"),
                             QStringLiteral("ss"),
                             QStringLiteral("s"),
                             QStringLiteral("\u00df"),
                             QStringLiteral("@"),
                             QStringLiteral("`"),
                             QStringLiteral("["),
                             QStringLiteral("{"),
                             QStringLiteral(" "),
                             QStringLiteral("1999"),
                             QStringLiteral("99"),
                             QStringLiteral("08"),
                             QStringLiteral("\u4e2d"),
                             QStringLiteral("\u00d8"),
                             QStringLiteral("xyz"),
                             QStringLiteral("abc"),
                             QStringLiteral("AT HOME"),
                             QStringLiteral("e, a"),
                             QStringLiteral("abba live at home and more"),
                             QStringLiteral("\U0001F3B5"),
                             QStringLiteral("\uFFFD"),
                             QString()};
  for (const QString& text : needles) {
    // One needle is asked about all the fields in turn, so an answer must not depend on the fields
    // asked before.
    const TagTextNeedle needle(text);
    for (const QByteArray& field : fields())
      EXPECT_EQ(needle.FoundIn(field), plainRule(field, text))
          << text.toStdString() << " in " << field.toStdString();
  }
}

TEST(TagTextNeedle, FoldsCaseAsQtDoesBeyondAscii) {
  // The bracket rows guard against folding by a single bit: "[" is 0x5B and "{" is 0x7B, 0x20
  // apart just like "A" and "a", and the same goes for "@" and "`". The Kelvin rows cannot be met
  // byte by byte, as that sign takes three bytes and k takes one.
  const struct {
    const char* text;
    const char* field;
    bool found;
  } cases[] = {
      {"k", "\u212Aelvin", true},      // the Kelvin sign folds to an ASCII k
      {"\u212A", "kelvin", true},      // and the other way round
      {"S", "\u017Fun", true},         // the long s folds to s
      {"\u00e9", "\u00c9MILE", true},  // accented letters ignore case too
      {"ss", "Stra\u00dfe", false},    // folding is one character for one
      {"[", "{", false},               // neighbours of the letters are not letters
      {"@", "`", false},
      {"z", "AC/DZ", true},
      {"a", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TagTextNeedle(QString::fromUtf8(c.text)).FoundIn(QByteArray(c.field)), c.found)
        << c.text << " in " << c.field;
  }
}
