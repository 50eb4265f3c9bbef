/*
 * Checks that text reads the same whatever line ends or encoding it is stored in, from the
 * splitter up to the ini parser. The split cases are spelled out byte by byte, while the reader
 * and ini tests run one list of lines through each form TextFileForms yields and expect one
 * result. Broken surrogates go straight to the codec, and the last test checks which line a
 * document reports as junk.
 */
#include "platform/text/TextLines.h"

#include <gtest/gtest.h>

#include "platform/ini/IniDocument.h"
#include "platform/text/TextCodec.h"
#include "platform/text/TextLineReader.h"
#include "tests/support/TextFileForms.h"

namespace {

// LineNumber is asked only after Next has succeeded, so each number belongs to the line just
// appended; counting starts at 1.
QStringList readAll(const QByteArray& bytes, QList<int>* numbers = nullptr) {
  QStringList lines;
  TextLineReader reader(bytes);
  QString line;
  while (reader.Next(line)) {
    lines << line;
    if (numbers) *numbers << reader.LineNumber();
  }
  return lines;
}

}  // namespace

// CR LF is one end, LF CR two. In "\r\n\r\ra\n\n" the ends are CR LF, CR, CR, LF, LF, giving three
// empty lines, "a" and one more empty line.
TEST(TextLines, EveryLineEndEndsALineAndAFinalEndAddsNone) {
  const struct {
    const char* name;
    QByteArray bytes;
    QList<QByteArray> lines;
  } cases[] = {
      {"empty", "", {}},
      {"one line, no end", "a", {"a"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"blank lines kept", "\r\n\r\ra\n\n", {"", "", "", "a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QList<QByteArray> bytesLines;
    for (const QByteArrayView line : TextLines::split(QByteArrayView(c.bytes)))
      bytesLines << line.toByteArray();
    EXPECT_EQ(bytesLines, c.lines);
    QList<QByteArray> textLines;
    // Latin-1 turns each byte into one character, so both overloads must give the same lines.
    const QString text = QString::fromLatin1(c.bytes);
    for (const QStringView line : TextLines::split(QStringView(text))) textLines << line.toLatin1();
    EXPECT_EQ(textLines, c.lines);
  }
}

TEST(TextLineReader, EveryLineEndAndByteOrderMarkReadsAlike) {
  // The empty middle line must still be counted, or the last would be numbered 2.
  const QStringList lines = {QStringLiteral("00007#/m/Caf\u00e9 No\u00ebl.mp3"), QString(),
                             QStringLiteral("\u97f3\u697d \U0001F3B5 \u0417\u0432\u0443\u043a")};
  for (const TextFileForm& form : TextFileForms(lines)) {
    SCOPED_TRACE(form.name.constData());
    QList<int> numbers;
    EXPECT_EQ(readAll(form.bytes, &numbers), lines);
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
  }
}

// A mark at the start of a line (files joined into one) is no part of the line.
TEST(TextLineReader, EachLineOfBytesIsUtf8OrElseWindows1252) {
  // The encoding is chosen line by line: C3 A9 is valid UTF-8, but E9 before a space is not, so
  // that line falls back to Windows-1252, where 96 is an en dash.
  const QByteArray bytes =
      "Caf\xC3\xA9\r\nCaf\xE9 \x96 old\r\n\xEF\xBB\xBF"
      "joined\n";
  EXPECT_EQ(readAll("\xEF\xBB\xBF" + bytes),
            (QStringList{QStringLiteral("Caf\u00e9"), QStringLiteral("Caf\u00e9 \u2013 old"),
                         QStringLiteral("joined")}));
}

// Sizes are passed because the bytes hold NULs, where QByteArray would otherwise stop. D83D
// followed by "b" lacks its low half, so it alone becomes U+FFFD; D83C DFB5 joins into U+1F3B5.
TEST(TextCodec, BrokenUtf16KeepsWhatIsWhole) {
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"lone high surrogate",
       QByteArray("\xFF\xFE"
                  "a\0\x3D\xD8"
                  "b\0",
                  8),
       QStringLiteral("a\uFFFDb")},
      {"lone low surrogate", QByteArray("\xFE\xFF\0a\xDC\x00\0b", 8), QStringLiteral("a\uFFFDb")},
      {"a pair", QByteArray("\xFF\xFE\x3C\xD8\xB5\xDF", 6), QStringLiteral("\U0001F3B5")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextCodec::decodeUtf16(c.bytes), c.text);
    const DecodedText decoded = TextCodec::decode(c.bytes);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf16);
  }
}

TEST(IniDocument, EveryLineEndAndByteOrderMarkReadsAlike) {
  const QStringList lines = {QStringLiteral("[MusicRoots]"),
                             QStringLiteral("Count=2"),
                             QStringLiteral("Name_1=M\u00fcsik \u97f3\u697d"),
                             QStringLiteral("; a note"),
                             QStringLiteral("[TMainForm]"),
                             QStringLiteral("ShowSplash=0")};
  IniDocument expected;
  expected.parse(lines.join(QStringLiteral("\r\n")));
  ASSERT_EQ(expected.damage(), IniDocument::Damage::None);
  for (const TextFileForm& form : TextFileForms(lines)) {
    SCOPED_TRACE(form.name.constData());
    IniDocument doc;
    doc.read(form.bytes);
    EXPECT_EQ(doc.damage(), IniDocument::Damage::None);
    EXPECT_EQ(doc.toText(), expected.toText());
    // Section and key are found whatever their case.
    EXPECT_EQ(doc.readString(QStringLiteral("musicroots"), QStringLiteral("name_1"), {}),
              QStringLiteral("M\u00fcsik \u97f3\u697d"));
  }
}

TEST(IniDocument, TextWithoutItsByteOrderMarkOrBinaryIsJunkAtItsFirstLine) {
  const struct {
    const char* name;
    QByteArray bytes;
    int junkLine;
  } cases[] = {
      {"UTF-16 without BOM", Utf16WithoutBom({QStringLiteral("[S]"), QStringLiteral("K=1")}), 1},
      {"binary after good lines", QByteArray("[S]\r\nK=1\r\n\x01\x02\x00\x7F", 14), 3},
      {"a loose line", "[S]\nK=1\nloose\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniDocument doc;
    doc.read(c.bytes);
    EXPECT_EQ(doc.damage(), IniDocument::Damage::Junk);
    EXPECT_EQ(doc.junkLine(), c.junkLine);
  }
}
