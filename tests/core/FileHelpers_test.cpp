/*
 * Checks file sizes, silent copies and the screening of typed file names. The size and copy tests
 * each build their own temporary folder, put files in it and compare what FileSizeOf or
 * CopyFileSilently leaves or returns, so no test depends on another's files. The name test needs
 * no disk: it runs a table through FindFileNameFault and holds IsSafeFileName to the same verdict.
 */
#include "core/FileHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/TestEnvironment.h"

TEST(FileHelpers, FileSizeOfAFileOrZero) {
  QTemporaryDir dir;
  writeFileBytes(dir.filePath(QStringLiteral("five")), "12345");
  EXPECT_EQ(FileSizeOf(dir.filePath(QStringLiteral("five"))), 5);
  EXPECT_EQ(FileSizeOf(dir.filePath(QStringLiteral("missing"))), 0);
  // A folder counts as 0 just like a missing path, so a result of 0 does not tell a caller that an
  // empty file is there.
  EXPECT_EQ(FileSizeOf(dir.path()), 0);
}

TEST(FileHelpers, FileSizeOfAFilePast4GiB) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("big")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The LL suffix matters, as 5 << 30 does not fit an int. A size cut to 32 bits would come back
  // as 1073741831, which is 1 GiB + 7.
  ASSERT_TRUE(file.resize((5LL << 30) + 7));  // a hole: no disk is used
  file.close();
  EXPECT_EQ(FileSizeOf(file.fileName()), (5LL << 30) + 7);
}

TEST(FileHelpers, CopiesAFolderIntoAnotherReplacingFiles) {
  QTemporaryDir dir;
  QDir root(dir.path());
  root.mkpath(QStringLiteral("languages/extra"));
  writeFileBytes(dir.filePath(QStringLiteral("languages/Deutsch.ini")), "neu");
  writeFileBytes(dir.filePath(QStringLiteral("languages/extra/Suomi.ini")), "uusi");
  root.mkpath(QStringLiteral("data/languages"));
  writeFileBytes(dir.filePath(QStringLiteral("data/languages/Deutsch.ini")), "alt");
  writeFileBytes(dir.filePath(QStringLiteral("data/languages/Mine.ini")), "mine");

  // The target folder exists already, so the contents are merged into it rather than placed in
  // data/languages/languages. Deutsch.ini is replaced, the subfolder comes along, and Mine.ini,
  // which has no counterpart in the source, stays.
  EXPECT_TRUE(CopyFileSilently(dir.filePath(QStringLiteral("languages")),
                               dir.filePath(QStringLiteral("data/languages"))));
  EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("data/languages/Deutsch.ini"))), "neu");
  EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("data/languages/extra/Suomi.ini"))), "uusi");
  EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("data/languages/Mine.ini"))), "mine");
}

TEST(FileHelpers, CopiesAFileToANameOrIntoAFolder) {
  QTemporaryDir dir;
  writeFileBytes(dir.filePath(QStringLiteral("vis.ini")), "v");
  QDir(dir.path()).mkdir(QStringLiteral("target"));
  // An existing folder as the target takes the file under its own name; any other target, as in
  // the next copy, is the new file's name.
  EXPECT_TRUE(
      CopyFileSilently(dir.filePath(QStringLiteral("vis.ini")), dir.filePath(QStringLiteral("target"))));
  EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("target/vis.ini"))), "v");
  EXPECT_TRUE(
      CopyFileSilently(dir.filePath(QStringLiteral("vis.ini")), dir.filePath(QStringLiteral("copy.ini"))));
  EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("copy.ini"))), "v");
  EXPECT_FALSE(
      CopyFileSilently(dir.filePath(QStringLiteral("none.ini")), dir.filePath(QStringLiteral("x.ini"))));
  // The missing parent folders no/such are not created for the copy, so it fails.
  EXPECT_FALSE(CopyFileSilently(dir.filePath(QStringLiteral("vis.ini")),
                                dir.filePath(QStringLiteral("no/such/x.ini"))));
}

// The order of the checks shows in the dots: ".." starts with a dot yet is a PathPart, while "."
// is only a LeadingDot. The 0x7f case is split into two literals because b is a hex digit and
// would otherwise join the escape.
TEST(FileHelpers, ATypedNameIsAFileNameOnlyWhenItLeadsNowhereElse) {
  const struct {
    const char* name;
    FileNameFault fault;
  } cases[] = {
      {"Esperanto", FileNameFault::None},
      {"Rock & Roll 2", FileNameFault::None},
      {"a.b", FileNameFault::None},
      {"", FileNameFault::Empty},
      {"../evil", FileNameFault::PathPart},
      {"a/b", FileNameFault::PathPart},
      {"a\\b", FileNameFault::PathPart},
      {"..", FileNameFault::PathPart},
      {"x..y", FileNameFault::PathPart},
      {"a\tb", FileNameFault::ControlCharacter},
      {"a\nb", FileNameFault::ControlCharacter},
      {"a\x7f"
       "b",
       FileNameFault::ControlCharacter},
      {".hidden", FileNameFault::LeadingDot},
      {".", FileNameFault::LeadingDot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindFileNameFault(QString::fromLatin1(c.name)), c.fault);
    EXPECT_EQ(IsSafeFileName(QString::fromLatin1(c.name)), c.fault == FileNameFault::None);
  }
  // Being outside ASCII is no fault in itself: U+00F1 is a letter and passes, U+0085 is a control
  // character and does not.
  EXPECT_EQ(FindFileNameFault(QStringLiteral("Espa\u00f1ol")), FileNameFault::None);
  EXPECT_EQ(FindFileNameFault(QStringLiteral("a\u0085b")), FileNameFault::ControlCharacter);
}
