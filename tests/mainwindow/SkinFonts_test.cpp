/*
 * Checks how the skin fonts are read from and written to an ini file. Damaged text goes through
 * IniDocument into Read, which falls back on the fonts passed in; the write tests put fonts over a
 * file already on disk, then load it again or look at its bytes. A failing write must leave the
 * old bytes and nothing beside them. The log and the write limit outlive a single test, so the
 * tests that use them clear or reset them.
 */
#include "core/SkinFonts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ProcessValues.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Stands for the fonts in use before the read, the fallback for keys that cannot be read.
SkinFonts currentFonts() {
  SkinFonts fonts;
  for (TFontSpec& font : fonts.fonts) font.Name = QStringLiteral("Tahoma");
  return fonts;
}

struct BadFontCase {
  const char* text;
  SkinFonts::Key key;
  const char* logged;  // null: nothing logged
};

// Broken font files keep the current fonts and say what they could not read.
TEST(SkinFontsBadInput, UnreadableFontsKeepTheCurrentOnes) {
  const BadFontCase cases[] = {
      {"[Library list]\r\nCount Font=junk\r\n", SkinFonts::CountFont, "[Library list] Count Font"},
      {"[Queue]\r\nQueue Font=", SkinFonts::QueueFont, nullptr},
      {"[Songs list]\r\nFont", SkinFonts::SongsFont, nullptr},
      {"[Radio", SkinFonts::RadioFont, nullptr},
      {"", SkinFonts::Font, nullptr},
      {"\xff\xfe\x00[\x00", SkinFonts::Font, nullptr},
  };
  for (const BadFontCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The log outlives a case, so it is emptied, or an earlier line could satisfy the check below.
    Log::memory().clear();
    IniDocument ini;
    ini.read(QByteArray(c.text));
    const SkinFonts read = SkinFonts::Read(ini, currentFonts());
    EXPECT_EQ(read[c.key].Name, QStringLiteral("Tahoma"));
    if (c.logged) {
      EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged)));
    }
  }
}

// Every font its own name, height, styles and colour.
SkinFonts distinctFonts() {
  SkinFonts fonts;
  // Font 2 becomes Face 2, height -10, styles 2 and colour 0x060402, so two swapped keys show up
  // in a comparison. The remainder keeps the styles within four bits.
  for (int i = 0; i < SkinFonts::KeyCount; ++i)
    fonts.fonts[size_t(i)] =
        TFontSpec{QStringLiteral("Face %1").arg(i), -8 - i, unsigned(i % 16), TColor(0x030201 * i)};
  return fonts;
}

TEST(SkinFontsWrite, WhatIsWrittenReadsBackAndTheFilesOtherKeysStay) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Fonts_Retro.ini"));
  writeFileBytes(path, "[Library list]\r\nCount Font=Old, -9, , clRed\r\nOwn=1\r\n[Mine]\r\nNote=kept\r\n");
  const SkinFonts written = distinctFonts();
  ASSERT_TRUE(written.Write(path));
  IniDocument ini;
  ASSERT_TRUE(ini.load(path, 1 << 20));
  // Reading over default fonts means a key that was not written comes back as its default and
  // fails the comparison.
  EXPECT_EQ(SkinFonts::Read(ini, SkinFonts()).fonts, written.fonts);
  EXPECT_EQ(ini.readString(QStringLiteral("Library list"), QStringLiteral("Own"), {}), QStringLiteral("1"));
  EXPECT_EQ(ini.readString(QStringLiteral("Mine"), QStringLiteral("Note"), {}), QStringLiteral("kept"));
  // Plain UTF-8: a face of another script survives, no byte-order mark.
  SkinFonts named = written;
  named[SkinFonts::RadioFont].Name = QStringLiteral("\u6E38\u30B4\u30B7\u30C3\u30AF");
  ASSERT_TRUE(named.Write(path));
  const QByteArray bytes = readFileBytes(path);
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.contains(named[SkinFonts::RadioFont].Name.toUtf8()));
}

TEST(SkinFontsWrite, AFailedWriteKeepsTheOldFileWhole) {
  for (const bool readOnlyFolder : {true, false}) {
    SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "full disk");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("FontsWindowed_Retro.ini"));
    const QByteArray old = "[Queue]\r\nQueue Font=Old, -9, , clRed\r\n";
    writeFileBytes(path, old);
    const QByteArray dir = QFile::encodeName(folder.path());
    if (readOnlyFolder) {
      ::chmod(dir.constData(), 0555);
    } else {
      // 16 bytes end inside the new text, so the write breaks off partway.
      SavedFile::FailAfterBytesForTest(16);
    }
    // Declared after the folder, so it runs first on leaving the loop body, also by continue: the
    // folder must be writable again before its own clean-up, and a limit left in place would reach
    // later writes.
    ScopedRestore writable([&] {
      ::chmod(dir.constData(), 0755);
      SavedFile::FailAfterBytesForTest(-1);
    });
    QString reason;
    const bool written = distinctFonts().Write(path, &reason);
    // The super-user writes into a read-only folder all the same.
    if (readOnlyFolder && ::geteuid() == 0) continue;
    EXPECT_FALSE(written);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readFileBytes(path), old);
    // Hidden entries are listed too, so a leftover temporary file would be seen.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("FontsWindowed_Retro.ini")});
  }
}

TEST(SkinFontsWrite, TheOperatorsFileIsNamedAfterWindowModeAndSkin) {
  ScopedDataDir data;
  EXPECT_EQ(SkinFonts::UserFilePath(true, QStringLiteral("Retro")),
            data.file(QStringLiteral("FontsWindowed_Retro.ini")));
  EXPECT_EQ(SkinFonts::UserFilePath(false, QStringLiteral("The Qorvane")),
            data.file(QStringLiteral("Fonts_The Qorvane.ini")));
}

}  // namespace
