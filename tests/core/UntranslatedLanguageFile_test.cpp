/*
 * Checks that a new language file repeats another's texts with << and >> around each value outside
 * the VERSION section, and that a value is cut to its first 999 characters. The first two tests
 * stay in memory: text goes through parsed into FlaggedCopyOf, and the returned document is
 * queried. The others call Create on a temporary languages folder, where english.ini is the source
 * and the language's name becomes the new file's name. They compare the outcome and then look at
 * the files on disk.
 */
#include "core/UntranslatedLanguageFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/TestEnvironment.h"

namespace {

IniDocument parsed(const QString& text) {
  IniDocument document;
  document.parse(text);
  return document;
}

TEST(UntranslatedLanguageFile, EveryTextIsFlaggedButTheVersionOfAnyLetterCase) {
  const IniDocument copy = UntranslatedLanguageFile::FlaggedCopyOf(
      parsed("[Version]\nVERSION=5\n[MainForm]\nPlay=Play\nA=b=c\nEmpty=\n[Other]\nOK=OK\n[VERSIONS]\nX=1\n["
             "vErSiOn]\nY=2\n"));
  // The [vErSiOn] header adds no fifth name: its Y lands in the first [Version], which keeps its
  // spelling and place. The lookups below by VERSION rely on the same case-blind match.
  EXPECT_EQ(copy.sections(), (QStringList{"Version", "MainForm", "Other", "VERSIONS"}));
  EXPECT_EQ(copy.readString("VERSION", "VERSION", ""), "5");
  EXPECT_EQ(copy.readString("VERSION", "Y", ""), "2");
  EXPECT_EQ(copy.readString("MainForm", "Play", ""), "<<Play>>");
  EXPECT_EQ(copy.readString("MainForm", "A", ""), "<<b=c>>") << "the key ends at the first '='";
  // The default is x, so <<>> can only come from the key itself: an empty value is kept and
  // flagged, not dropped.
  EXPECT_EQ(copy.readString("MainForm", "Empty", "x"), "<<>>");
  EXPECT_EQ(copy.readString("Other", "OK", ""), "<<OK>>");
  EXPECT_EQ(copy.readString("VERSIONS", "X", ""), "<<1>>")
      << "only the section named VERSION keeps its values";
  EXPECT_EQ(copy.keys("MainForm"), (QStringList{"Play", "A", "Empty"}));
}

TEST(UntranslatedLanguageFile, ValuesAreReadUpTo999Characters) {
  // One value sits exactly on the limit. The other has 999 + 4 = 1003 characters, so a correct cut
  // removes precisely TAIL.
  const QString exact(999, QLatin1Char('e'));
  const QString longer = QString(999, QLatin1Char('l')) + QStringLiteral("TAIL");
  const IniDocument copy = UntranslatedLanguageFile::FlaggedCopyOf(
      parsed(QStringLiteral("[VERSION]\nV=") + longer + QStringLiteral("\n[Other]\nExact=") + exact +
             QStringLiteral("\nLonger=") + longer + QLatin1Char('\n')));
  // The limit counts the value before it is flagged, so a flagged text may reach 1003 characters.
  EXPECT_EQ(copy.readString("Other", "Exact", ""), QStringLiteral("<<") + exact + QStringLiteral(">>"));
  EXPECT_EQ(copy.readString("Other", "Longer", ""),
            QStringLiteral("<<") + longer.left(999) + QStringLiteral(">>"));
  // The VERSION section escapes the marks but not the cut.
  EXPECT_EQ(copy.readString("VERSION", "V", ""), longer.left(999));
}

struct LanguagesFolder {
  // Members are built before this body runs, so dir already exists when path() asks it for a name.
  LanguagesFolder() { QDir().mkpath(path()); }
  QString path() const { return dir.filePath(QStringLiteral("languages")); }
  QString file(const QString& name) const {
    return path() + QLatin1Char('/') + name + QStringLiteral(".ini");
  }
  QTemporaryDir dir;
};

TEST(UntranslatedLanguageFile, AnExistingFileIsNeverReplaced) {
  LanguagesFolder folder;
  writeFileBytes(folder.file(QStringLiteral("english")), "[Other]\r\nOK=OK\r\n");
  // The byte 0xff is not valid UTF-8, so decoding and rewriting the file as UTF-8 would show up in
  // the byte comparison below.
  writeFileBytes(folder.file(QStringLiteral("Esperanto")), "mine\xff");
  // A link to a file that does not exist. QFile::exists follows links and answers false for it, so
  // that check alone would take the name as free, and writing through the link would create
  // nowhere.ini. The last expectation rules that out.
  QFile::link(folder.file(QStringLiteral("nowhere")), folder.file(QStringLiteral("Dangling")));
  for (const char* name : {"Esperanto", "Dangling", "english"}) {
    SCOPED_TRACE(name);
    QString problem, failure;
    EXPECT_EQ(UntranslatedLanguageFile::Create(folder.path(), QString::fromLatin1(name), &problem, &failure),
              UntranslatedLanguageFile::Outcome::AlreadyThere);
  }
  EXPECT_EQ(readFileBytes(folder.file(QStringLiteral("Esperanto"))), "mine\xff");
  EXPECT_EQ(readFileBytes(folder.file(QStringLiteral("english"))), "[Other]\r\nOK=OK\r\n");
  EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("nowhere"))));
}

TEST(UntranslatedLanguageFile, WithoutAnEnglishFileTheNewLanguageStartsEmpty) {
  LanguagesFolder folder;
  QString problem, failure;
  EXPECT_EQ(UntranslatedLanguageFile::Create(folder.path(), QStringLiteral("Esperanto"), &problem, &failure),
            UntranslatedLanguageFile::Outcome::Created);
  // A missing source is reported through problem and yet the outcome is Created, so a caller has
  // to look at both.
  EXPECT_TRUE(problem.contains(QStringLiteral("english.ini")));
  IniDocument made;
  EXPECT_TRUE(made.load(folder.file(QStringLiteral("Esperanto")), 1 << 20));
  EXPECT_TRUE(made.sections().isEmpty());
}

TEST(UntranslatedLanguageFile, LargeEnglishFilesAreCopiedWhole) {
  const int kLines = 50000;
  const QString longValue(5000, QLatin1Char('v'));
  const struct {
    const char* name;
    QByteArray english;
    // The keys expected under [Other] alone; the VERSION line of the first case is not counted.
    int keys;
    const char* lastKey;
    QString lastValue;
  } cases[] = {
      {"many lines",
       [&] {
         QByteArray text = "[VERSION]\r\nVERSION=9\r\n[Other]\r\n";
         for (int i = 0; i < kLines; ++i)
           text += "Text " + QByteArray::number(i) + "=Value " + QByteArray::number(i) + "\r\n";
         return text;
       }(),
       kLines, "Text 49999", QStringLiteral("<<Value 49999>>")},
      {"long values",
       [&] {
         QByteArray text = "[Other]\r\n";
         for (int i = 0; i < 200; ++i)
           text += "Long " + QByteArray::number(i) + "=" + longValue.toLatin1() + "\r\n";
         return text;
       }(),
       200, "Long 199", QStringLiteral("<<") + longValue.left(999) + QStringLiteral(">>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LanguagesFolder folder;
    writeFileBytes(folder.file(QStringLiteral("english")), c.english);
    QString problem, failure;
    ASSERT_EQ(UntranslatedLanguageFile::Create(folder.path(), QStringLiteral("Big"), &problem, &failure),
              UntranslatedLanguageFile::Outcome::Created);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    IniDocument made;
    ASSERT_TRUE(made.load(folder.file(QStringLiteral("Big")), 64 << 20));
    const QStringList keys = made.keys(QStringLiteral("Other"));
    ASSERT_EQ(keys.size(), c.keys);
    EXPECT_EQ(keys.last(), QString::fromLatin1(c.lastKey));
    EXPECT_EQ(made.readString(QStringLiteral("Other"), keys.last(), QString()), c.lastValue);
    for (const QString& key : keys) {
      const QString value = made.readString(QStringLiteral("Other"), key, QString());
      ASSERT_TRUE(value.startsWith(QStringLiteral("<<")) && value.endsWith(QStringLiteral(">>")))
          << key.toStdString();
      // The 999 characters kept and the four of the marks: a value of 5000 comes back as 1003.
      ASSERT_LE(value.size(), 999 + 4);
    }
  }
}

}  // namespace
