/*
 * Exercises an INI document from text or bytes through lookup and editing back to text. Lookups
 * ignore case, while output keeps the spelling and order in which names first came. Reading also
 * settles the encoding and a damage verdict, which callers can ask for afterwards; saving uses the
 * encoding the document holds at that moment. The tests compare exact output, so line ends and the
 * blank line after a section count.
 */
#include "platform/ini/IniDocument.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/TestEnvironment.h"

TEST(IniDocument, FindsSectionsAndKeysIgnoringCaseAndKeepsSpelling) {
  IniDocument doc;
  // Line ends are mixed on purpose. The last value shows that the first = splits the line, so a=b
  // stays whole, and that the blank at its end is dropped.
  doc.parse(QStringLiteral("[Remote Controller]\r\nPort=8111\r\n[Other]\nKey With Blanks=a=b \n"));
  EXPECT_EQ(doc.readInteger(QStringLiteral("remote controller"), QStringLiteral("PORT"), 0), 8111);
  EXPECT_EQ(doc.readString(QStringLiteral("OTHER"), QStringLiteral("key with blanks"), {}),
            QStringLiteral("a=b"));
  doc.writeString(QStringLiteral("other"), QStringLiteral("KEY WITH BLANKS"), QStringLiteral("c"));
  // Z is written before A to show that keys and sections are listed in the order of their making,
  // not sorted.
  doc.writeString(QStringLiteral("New"), QStringLiteral("Z"), QStringLiteral("1"));
  doc.writeString(QStringLiteral("New"), QStringLiteral("A"), QStringLiteral("2"));
  EXPECT_EQ(doc.sections(), (QStringList{"Remote Controller", "Other", "New"}));
  EXPECT_EQ(doc.keys(QStringLiteral("new")), (QStringList{"Z", "A"}));
  EXPECT_TRUE(doc.toText().contains(QStringLiteral("[Other]\r\nKey With Blanks=c\r\n")));
}

TEST(IniDocument, ParsesTextFormsOfNumbers) {
  struct Case {
    const char* text;
    std::optional<int> integer;
    std::optional<double> real;
  };
  const Case cases[] = {
      {"42", 42, 42.0},
      {"-7", -7, -7.0},
      {"0x1F", 31, std::nullopt},
      {"$ff", 255, std::nullopt},
      {"0x004080FF", 0x004080FF, std::nullopt},
      {"0.850000023841858", std::nullopt, 0.850000023841858},
      {"0,5", std::nullopt, 0.5},
      {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IniDocument::parseInteger(QString::fromLatin1(c.text)), c.integer);
    EXPECT_EQ(IniDocument::parseFloat(QString::fromLatin1(c.text)), c.real);
  }
  // The float 0.85 widened to double is 0.8500000238418579..., and 15 significant digits of it
  // give this text; formatting 1.0 leaves no trailing zeros.
  EXPECT_EQ(IniDocument::formatFloat(double(0.85f)), QStringLiteral("0.850000023841858"));
  EXPECT_EQ(IniDocument::formatFloat(1.0), QStringLiteral("1"));
}

TEST(IniDocument, ReadsEveryEncodingAndWritesUtf8WithBom) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
  };
  const QString expected = QStringLiteral("Beyonc\u00e9 \u2013 D\u00e9j\u00e0 vu");
  // The byte 0xE9 opens a three-byte sequence in UTF-8, but a blank follows it here, so those rows
  // cannot be UTF-8 and must be read as Windows-1252, where 0x96 is the en dash.
  const Case cases[] = {
      {"bom", QByteArray("\xEF\xBB\xBF[S]\r\nK=") + expected.toUtf8(), TextEncoding::Utf8WithBom},
      {"utf8", QByteArray("[S]\r\nK=") + expected.toUtf8(), TextEncoding::Utf8},
      {"cp1252", QByteArray("[S]\r\nK=Beyonc\xE9 \x96 D\xE9j\xE0 vu"), TextEncoding::Windows1252},
      // An editor's BOM in front of 8-bit text does not make it UTF-8.
      {"bom-cp1252", QByteArray("\xEF\xBB\xBF[S]\r\nK=Beyonc\xE9 \x96 D\xE9j\xE0 vu"),
       TextEncoding::Windows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    writeFileBytes(path, c.bytes);
    IniDocument doc;
    ASSERT_TRUE(doc.load(path, 1 << 20));
    EXPECT_EQ(doc.encoding(), c.encoding);
    EXPECT_EQ(doc.readString(QStringLiteral("s"), QStringLiteral("k"), {}), expected);
    // Set before saving, so whatever the file was read as, the same bytes with a BOM must come
    // out.
    doc.setEncoding(TextEncoding::Utf8WithBom);
    ASSERT_TRUE(doc.save(path));
    EXPECT_EQ(readFileBytes(path), QByteArray("\xEF\xBB\xBF[S]\r\nK=") + expected.toUtf8() + "\r\n\r\n");
  }
}

TEST(IniDocument, EraseAndDeleteKeepTheRestFindable) {
  IniDocument doc;
  // Removing x moves z from third to second place, and removing [B] does the same to [C], so a
  // lookup that still went by the old places would miss them.
  doc.parse(QStringLiteral("[A]\nx=1\ny=2\nz=3\n[B]\nq=1\n[C]\nr=1\n"));
  doc.deleteKey(QStringLiteral("a"), QStringLiteral("X"));
  doc.eraseSection(QStringLiteral("b"));
  EXPECT_EQ(doc.keys(QStringLiteral("A")), (QStringList{"y", "z"}));
  EXPECT_EQ(doc.readInteger(QStringLiteral("A"), QStringLiteral("z"), 0), 3);
  EXPECT_FALSE(doc.hasSection(QStringLiteral("B")));
  EXPECT_TRUE(doc.hasKey(QStringLiteral("c"), QStringLiteral("R")));
}

TEST(IniDocument, TellsWhatAReadFoundWrongAndKeepsKeysBeforeTheFirstSection) {
  using Damage = IniDocument::Damage;
  struct Case {
    const char* name;
    QByteArray bytes;
    Damage damage;
  };
  // The row with the NUL passes its length, because QByteArray would otherwise end the text at the
  // NUL; that is the ninth byte, so 10 takes it in.
  const Case cases[] = {
      {"empty", "", Damage::None},
      {"comments and blank lines", "; a\r\n\r\n[S]\r\n# b\r\nK=1\r\n", Damage::None},
      {"keys before the first section", "K0=0\r\n[S]\r\nK=1\r\n", Damage::KeysBeforeSection},
      {"a line without =", "[S]\r\nK=1\r\nloose words\r\n", Damage::Junk},
      {"a NUL byte", QByteArray("[S]\r\nK=1\0\r\n", 10), Damage::Junk},
      {"a control character in 8-bit text", "[S]\r\nK=\x81\r\n", Damage::Junk},
      {"junk wins over keys before a section", "K0=0\r\nloose\r\n[S]\r\n", Damage::Junk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniDocument doc;
    doc.read(c.bytes);
    EXPECT_EQ(doc.damage(), c.damage);
  }

  IniDocument doc;
  doc.read("K0=zero\r\n[S]\r\nK=1\r\n");
  EXPECT_EQ(doc.readString(QString(), QStringLiteral("k0"), {}), QStringLiteral("zero"));
  const QString text = doc.toText();
  // Keys without a section are written under an empty header, because the text then reads back
  // without damage and gives the same text again.
  EXPECT_EQ(text, QStringLiteral("[]\r\nK0=zero\r\n\r\n[S]\r\nK=1\r\n\r\n"));
  IniDocument again;
  again.parse(text);
  EXPECT_EQ(again.damage(), Damage::None);
  EXPECT_EQ(again.toText(), text);
}
