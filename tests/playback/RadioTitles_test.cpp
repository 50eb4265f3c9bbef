/*
 * Feeds hand-built tag blocks to the three radio title readers and compares the text they give
 * with the text expected. One table serves all three: each row names its kind of block, and a
 * small dispatcher calls the matching reader, so a new case is a new row. The text "0" is the
 * answer for a block without a usable title, which makes it an expected result and not an error.
 * Two further tests cover what the table can't: a block cut at each possible length, and the split
 * of a finished title into lines.
 */
#include "playback/RadioTitles.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A NUL-ended entry list as the engine hands it over: each entry with its NUL, then an empty one.
QByteArray RadioEntryList(std::initializer_list<QByteArray> entries) {
  QByteArray block;
  // The NUL is added as a character, because appending the literal "\0" would add nothing.
  // {"TITLE=Song"} gives 10 bytes, its NUL and the closing NUL, 12 in all; an empty list gives a
  // single NUL.
  for (const QByteArray& entry : entries) block += entry + '\0';
  return block + '\0';
}

// The bytes of a literal, NULs inside it included.
template <qsizetype N>
QByteArray RadioRawBytes(const char (&text)[N]) {
  // The length is passed because the constructor would otherwise stop at the first NUL. N also
  // counts the terminator the compiler adds, so "\0TITLE=Hidden\0\0" has N = 16 and gives 15
  // bytes.
  return QByteArray(text, N - 1);
}

enum class RadioBlock { StreamTitle, OggComments, IcyHeaders };

QString RadioTitleOf(RadioBlock kind, const QByteArray& input) {
  switch (kind) {
    case RadioBlock::StreamTitle:
      return RadioTitles::DoTagMeta(input);
    case RadioBlock::OggComments:
      return RadioTitles::DoOGGMeta(input);
    case RadioBlock::IcyHeaders:
      return RadioTitles::DoICYMeta(input);
  }
  // Reached only for a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind is not handled.
  return QString();
}

struct RadioTitleCase {
  const char* what;
  RadioBlock kind;
  // A plain literal converts only up to its first NUL, so rows that need NULs build their block
  // with the two helpers above.
  QByteArray input;
  QString expected;
};

// The three groups of rows follow the three kinds of block. The encoding rows show the rule for
// text: the bytes C3 A9 are valid UTF-8 and give one é, while a lone E9 is not and is read as
// Windows-1252, also é. Ogg entries are decoded one by one, so one block may mix both.
TEST(RadioTitles, EachTagBlockGivesTheStationsText) {
  // Grows by 10 characters up to exactly 4000, to show that a title without a semicolon is not
  // shortened.
  QByteArray longTitle;
  while (longTitle.size() < 4000) longTitle += "abcdefghij";
  const RadioTitleCase cases[] = {
      {"title and url", RadioBlock::StreamTitle, "StreamTitle='Artist - Title';StreamUrl='';",
       QStringLiteral("Artist - Title")},
      {"semicolon inside", RadioBlock::StreamTitle, "StreamTitle='Rain; Shine';",
       QStringLiteral("Rain; Shine")},
      {"no semicolon", RadioBlock::StreamTitle, "StreamTitle='Open", QStringLiteral("Open")},
      {"title after the url", RadioBlock::StreamTitle, "StreamUrl='u';StreamTitle='Late';",
       QStringLiteral("Late")},
      {"no quote pair: the character before ; goes", RadioBlock::StreamTitle,
       "StreamTitle='Tail\";StreamUrl=x", QStringLiteral("Tail")},
      {"no quote pair: a two-byte letter goes whole", RadioBlock::StreamTitle, "StreamTitle='Caf\xC3\xA9;",
       QStringLiteral("Caf")},
      {"no title key", RadioBlock::StreamTitle, "StreamUrl='http://x';", QStringLiteral("0")},
      {"empty block", RadioBlock::StreamTitle, "", QStringLiteral("0")},
      {"empty title", RadioBlock::StreamTitle, "StreamTitle='';", QStringLiteral("0")},
      {"semicolon right after the key", RadioBlock::StreamTitle, "StreamTitle=';", QStringLiteral("0")},
      {"Windows-1252 title", RadioBlock::StreamTitle, "StreamTitle='Caf\xE9';", QStringLiteral("Caf\u00E9")},
      {"UTF-8 title", RadioBlock::StreamTitle, "StreamTitle='Caf\xC3\xA9';", QStringLiteral("Caf\u00E9")},
      {"Windows-1252 quotes", RadioBlock::StreamTitle, "StreamTitle='\x93Hi\x94';",
       QStringLiteral("\u201CHi\u201D")},
      {"long title without ;", RadioBlock::StreamTitle, "StreamTitle='" + longTitle,
       QString::fromLatin1(longTitle)},

      {"title alone", RadioBlock::OggComments, RadioEntryList({"TITLE=Song"}), QStringLiteral("Song")},
      {"artist alone", RadioBlock::OggComments, RadioEntryList({"artist=Band"}), QStringLiteral("Band - ")},
      {"later entries win", RadioBlock::OggComments, RadioEntryList({"ARTIST=A", "TITLE=T", "artist=B"}),
       QStringLiteral("B - T")},
      {"an empty artist is none", RadioBlock::OggComments, RadioEntryList({"artist=", "title=Only"}),
       QStringLiteral("Only")},
      {"keys that merely contain artist or title", RadioBlock::OggComments,
       RadioEntryList({"ALBUM=Disc", "ARTISTS=Many", "SUBTITLE=Live"}), QStringLiteral("0")},
      {"no entries", RadioBlock::OggComments, RadioEntryList({}), QStringLiteral("0")},
      {"entries after the empty one", RadioBlock::OggComments, RadioRawBytes("\0TITLE=Hidden\0\0"),
       QStringLiteral("0")},
      {"each entry decoded on its own", RadioBlock::OggComments,
       RadioEntryList({"Title=Gr\xC3\xBC\xC3\x9F", "Artist=Caf\xE9"}),
       QStringLiteral("Caf\u00E9 - Gr\u00FC\u00DF")},

      {"full headers", RadioBlock::IcyHeaders,
       RadioEntryList({"StreamTitle='X';", "icy-name: Jazz FM", "icy-genre: Jazz", "icy-br: 128"}),
       QStringLiteral("Jazz FM - X - Jazz - 128k")},
      {"no title", RadioBlock::IcyHeaders,
       RadioEntryList({"icy-name: Jazz FM", "icy-genre: Jazz", "icy-br: 128"}), QStringLiteral("0")},
      {"no name", RadioBlock::IcyHeaders,
       RadioEntryList({"StreamTitle='X';", "icy-genre: Jazz", "icy-br: 128"}), QStringLiteral("0")},
      {"blank name", RadioBlock::IcyHeaders, RadioEntryList({"StreamTitle='X';", "icy-name:   "}),
       QStringLiteral("0")},
      {"any order, any case, trimmed", RadioBlock::IcyHeaders,
       RadioEntryList({"icy-br:64 ", "ICY-NAME:\tRock One ", "StreamTitle='  Loud  ';", "icy-genre:Rock"}),
       QStringLiteral("Rock One - Loud - Rock - 64k")},
      {"a title without ; ends with its entry", RadioBlock::IcyHeaders,
       RadioEntryList({"StreamTitle='Open", "icy-name: N", "icy-genre: G", "icy-br: 1"}),
       QStringLiteral("N - Open - G - 1k")},
      {"Windows-1252 title", RadioBlock::IcyHeaders,
       RadioEntryList({"StreamTitle='Caf\xE9';", "icy-name: N", "icy-genre: G", "icy-br: 1"}),
       QStringLiteral("N - Caf\u00E9 - G - 1k")},
      {"title after the empty entry", RadioBlock::IcyHeaders,
       RadioRawBytes("icy-name: N\0\0StreamTitle='X';\0\0"), QStringLiteral("0")},
  };
  // The row's label goes into the failure message, and EXPECT lets the remaining rows run after a
  // failure.
  for (const RadioTitleCase& c : cases) EXPECT_EQ(RadioTitleOf(c.kind, c.input), c.expected) << c.what;
}

// Blocks arrive cut anywhere; whatever part of the block came, the text is "0" or the start of the
// title (the closing quote still on it when the ";" is missing).
TEST(RadioTitles, ACutStreamTitleBlockGivesAStartOfTheTitleOrNothing) {
  const QByteArray block("StreamTitle='Artist - Title';StreamUrl='';");
  // The closing quote belongs here because of one cut: at 28 bytes the block ends after the quote
  // but before the semicolon, and the quote stays in the text. From 29 bytes on the semicolon is
  // there.
  const QString title = QStringLiteral("Artist - Title'");
  // The end is included, so the sizes run from the empty block to the whole one of 42 bytes.
  for (qsizetype size = 0; size <= block.size(); ++size) {
    const QString text = RadioTitles::DoTagMeta(block.first(size));
    if (text == QStringLiteral("0")) continue;
    // Needed beside the next check, since every string starts with the empty string.
    EXPECT_FALSE(text.isEmpty()) << size;
    EXPECT_TRUE(title.startsWith(text)) << size << ": " << text.toStdString();
  }
}

// Only a hyphen with a space on both sides separates parts, so "Hip-Hop -Mix" stays whole. "Band -
// " keeps its empty second part as an empty line.
TEST(RadioTitles, TheRadioScreenShowsEachPartOnItsOwnLine) {
  const struct {
    QString text;
    QString shown;
  } cases[] = {
      {QStringLiteral("A - B"), QStringLiteral("A\nB")},
      {QStringLiteral("Jazz FM - X - Jazz - 128k"), QStringLiteral("Jazz FM\nX\nJazz\n128k")},
      {QStringLiteral("Band - "), QStringLiteral("Band\n")},
      {QStringLiteral("Hip-Hop -Mix"), QStringLiteral("Hip-Hop -Mix")},
      {QStringLiteral("0"), QStringLiteral("0")},
  };
  for (const auto& c : cases) EXPECT_EQ(RadioTitles::ShownText(c.text), c.shown) << c.text.toStdString();
}

}  // namespace
