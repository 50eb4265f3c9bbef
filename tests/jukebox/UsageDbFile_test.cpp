#include "jukebox/UsageDbFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextFileForms.h"

namespace {

QStringList paths(const UsageDbFile::List& list) {
  QStringList result;
  for (const auto& entry : list) result << entry.text + QLatin1Char('=') + entry.object;
  return result;
}

}  // namespace

TEST(UsageDbFile, PlayCountsAreOrderedByCountAfterReading) {
  ScopedDataDir dir;
  writeFileBytes(dir.file("usage.db"), "00010#/m/a.mp3\r\n00002#/m/b.mp3\r\n00007#/m/c.mp3\r\n");
  UsageDbFile::List usage;
  ASSERT_TRUE(UsageDbFile::Read(dir.file("usage.db"), usage));
  UsageDbFile::SortByCount(usage);
  EXPECT_EQ(paths(usage), (QStringList{"/m/b.mp3=00002", "/m/c.mp3=00007", "/m/a.mp3=00010"}));
}

TEST(UsageDbFile, DurationsAreSortedByPathAndTheFirstDuplicateWins) {
  ScopedDataDir dir;
  writeFileBytes(dir.file("duration.db"), "00200#/m/z.mp3\r\n00100#/m/x.mp3\r\n00300#/m/x.mp3\r\n");
  UsageDbFile::List durations;
  durations.SetSorted(true);
  durations.SetDuplicates(TDuplicates::dupIgnore);
  ASSERT_TRUE(UsageDbFile::Read(dir.file("duration.db"), durations));
  EXPECT_EQ(paths(durations), (QStringList{"/m/x.mp3=00100", "/m/z.mp3=00200"}));
}

// What the old program wrote, and what ours writes, comes back byte for byte.
TEST(UsageDbFile, LinesRoundTripUnchanged) {
  struct Case {
    const char* name;
    QByteArray fileBytes;
    QByteArray writtenBytes;
    bool readWhole = true;  // false: lines were skipped, so the exit keeps the file
  };
  const QByteArray longPath = "/m/" + QByteArray(2000, 'p') + ".mp3";
  const Case cases[] = {
      {"windows path", "00012#C:\\Music\\a.mp3\r\n", "00012#C:\\Music\\a.mp3\r\n"},
      {"2,000-character path", "00003#" + longPath + "\r\n", "00003#" + longPath + "\r\n"},
      {"utf-8 title", "00004#/m/\xC3\xA9t\xC3\xA9.mp3\r\n", "00004#/m/\xC3\xA9t\xC3\xA9.mp3\r\n"},
      {"cyrillic path", "00008#/\xD0\xBC/\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3\r\n",
       "00008#/\xD0\xBC/\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3\r\n"},
      {"japanese path", "00009#/\xE9\x9F\xB3\xE6\xA5\xBD/\xE6\xAD\x8C.mp3\r\n",
       "00009#/\xE9\x9F\xB3\xE6\xA5\xBD/\xE6\xAD\x8C.mp3\r\n"},
      // Windows-1252 bytes of the old program come back as UTF-8.
      {"legacy bytes", "00005#/m/\xE9t\xE9.mp3\r\n", "00005#/m/\xC3\xA9t\xC3\xA9.mp3\r\n"},
      {"bare LF and malformed lines", "00006#/m/a.mp3\nbad\n12#/x\n00007#/m/b.mp3",
       "00006#/m/a.mp3\r\n00007#/m/b.mp3\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir dir;
    writeFileBytes(dir.file("usage.db"), c.fileBytes);
    UsageDbFile::List list;
    EXPECT_EQ(UsageDbFile::Read(dir.file("usage.db"), list), c.readWhole);
    ASSERT_TRUE(UsageDbFile::Write(dir.file("out.db"), list));
    EXPECT_EQ(readFileBytes(dir.file("out.db")), c.writtenBytes);
  }
}

TEST(UsageDbFile, NumbersStayFiveDigitsWide) {
  EXPECT_EQ(UsageDbFile::FormatNumber(7), "00007");
  EXPECT_EQ(UsageDbFile::FormatNumber(123456), "99999");
  EXPECT_EQ(UsageDbFile::FormatNumber(-3), "00000");
}

TEST(UsageDbFile, JunkPlayCountsAreLoggedKeptAsReadAndLeaveTheGoodOrder) {
  ScopedDataDir dir;
  Log::memory().clear();
  const QByteArray nuls(300, '\0');
  writeFileBytes(dir.file("usage.db"), "00010#/m/a.mp3\r\nhello\r\nabcde#/m/j.mp3\r\n00002#/m/b.mp3\r\n" +
                                           nuls + "\r\n00007#/m/c.mp3\r\n");
  UsageDbFile::List usage;
  // "hello" was skipped and the NULs are no text: not read whole, so the exit keeps the file.
  EXPECT_FALSE(UsageDbFile::Read(dir.file("usage.db"), usage, true));
  UsageDbFile::SortByCount(usage);
  EXPECT_TRUE(Log::memory().toText().contains("ERROR in UsageSorter"));

  QStringList good;
  for (const auto& entry : usage)
    if (entry.text.startsWith("/m/") && entry.text != "/m/j.mp3") good << entry.object + entry.text;
  EXPECT_EQ(good, QStringList({"00002/m/b.mp3", "00007/m/c.mp3", "00010/m/a.mp3"}));

  ASSERT_TRUE(UsageDbFile::Write(dir.file("out.db"), usage));
  const QByteArray written = readFileBytes(dir.file("out.db"));
  EXPECT_TRUE(written.contains("abcde#/m/j.mp3\r\n"));
  // The sixth character is the separator, whatever the line held there.
  EXPECT_TRUE(written.contains(QByteArray(5, '\0') + '#' + QByteArray(294, '\0') + "\r\n"));
  EXPECT_FALSE(written.contains("hello"));
}

namespace {

// A file's lines, "number#path" each.
QByteArray fileOf(const QList<std::pair<QString, QString>>& lines) {
  QByteArray bytes;
  for (const auto& [path, number] : lines) bytes += (number + QLatin1Char('#') + path + "\r\n").toUtf8();
  return bytes;
}

}  // namespace

// Durations and play counts in any order, duplicates and all, read into the
// list the player's own sorted file gives, with each duplicate resolved as
// placing the lines one by one resolves it: the first in the file wins.
TEST(UsageDbFile, AFileInAnyOrderReadsAsTheSortedFileDoes) {
  std::mt19937 random(11);
  QList<std::pair<QString, QString>> lines;
  for (int i = 0; i < 3000; ++i) {
    const int song = int(random() % 2000);  // about a third of the paths come twice or more
    lines.append({QStringLiteral("/m/Artist %1/Song %2.mp3").arg(song % 97).arg(song),
                  UsageDbFile::FormatNumber(int(random() % 500))});
  }
  QList<std::pair<QString, QString>> sorted = lines;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return CompareStr(a.first, b.first) < 0; });
  QList<std::pair<QString, QString>> reversed(lines.rbegin(), lines.rend());
  const auto durationList = [] {
    UsageDbFile::List list;
    list.SetSorted(true);
    list.SetDuplicates(TDuplicates::dupIgnore);
    return list;
  };
  const struct {
    const char* name;
    const QList<std::pair<QString, QString>>& lines;
  } files[] = {{"shuffled", lines}, {"sorted", sorted}, {"reversed", reversed}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    ScopedDataDir dir;
    writeFileBytes(dir.file("duration.db"), fileOf(file.lines));
    UsageDbFile::List expected = durationList();
    for (const auto& [path, number] : file.lines) expected.AddObject(path, number);
    UsageDbFile::List durations = durationList();
    ASSERT_TRUE(UsageDbFile::Read(dir.file("duration.db"), durations));
    EXPECT_EQ(paths(durations), paths(expected));
    // The player's sorted file and this one give the same list: the duplicates
    // keep their order in both, so the same one wins.
    writeFileBytes(dir.file("sorted.db"), fileOf(sorted));
    UsageDbFile::List fromSorted = durationList();
    ASSERT_TRUE(UsageDbFile::Read(dir.file("sorted.db"), fromSorted));
    if (&file.lines != &reversed) EXPECT_EQ(paths(durations), paths(fromSorted));

    // Play counts keep every line, and order by count as before.
    writeFileBytes(dir.file("usage.db"), fileOf(file.lines));
    UsageDbFile::List usage;
    ASSERT_TRUE(UsageDbFile::Read(dir.file("usage.db"), usage, true));
    ASSERT_EQ(usage.Count(), file.lines.size());
    UsageDbFile::SortByCount(usage);
    for (int i = 1; i < usage.Count(); ++i) ASSERT_LE(usage.Objects(i - 1), usage.Objects(i)) << i;
  }
}

// What the player cannot read it must not write back: the read says so.
TEST(UsageDbFile, AFileWithLinesThatCannotBeReadIsNotReadWhole) {
  const QStringList good = {QStringLiteral("00007#/m/Caf\u00e9.mp3"), QStringLiteral("00003#/m/b.mp3")};
  QByteArray binary(4096, Qt::Uninitialized);
  std::mt19937 random(5);
  for (char& byte : binary) byte = char(random());
  const struct {
    const char* name;
    QByteArray bytes;
    bool whole;
    int entries;
  } cases[] = {
      {"UTF-16 without BOM", Utf16WithoutBom(good), false, -1},
      {"binary", binary, false, -1},
      {"every line too short", "0001\r\n#\r\nab\r\n", false, 0},
      {"one bad line among good ones", good.join("\r\n").toUtf8() + "\r\nhello\r\n", false, 2},
      {"UTF-16 with BOM", Utf16WithBom(good.join("\r\n"), false), true, 2},
      {"UTF-16 BE with BOM, CR alone", Utf16WithBom(good.join("\r"), true), true, 2},
      {"blank lines only", "\r\n\n\r", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool keepNumbers : {false, true}) {
      ScopedDataDir dir;
      writeFileBytes(dir.file("usage.db"), c.bytes);
      UsageDbFile::List list;
      EXPECT_EQ(UsageDbFile::Read(dir.file("usage.db"), list, keepNumbers), c.whole);
      if (c.entries >= 0) EXPECT_EQ(list.Count(), c.entries);
      if (c.whole && c.entries == 2) EXPECT_EQ(paths(list).first(), QStringLiteral("/m/Caf\u00e9.mp3=00007"));
    }
  }
}

// Sorting by counts read once gives the very order a sort that reads them at
// every comparison gives, ties and unreadable counts included.
TEST(UsageDbFile, SortingByCountKeepsTheOrderOfTheComparingSort) {
  std::mt19937 random(9);
  UsageDbFile::List byKeys;
  for (int i = 0; i < 5000; ++i) {
    const QString number =
        i % 97 == 0 ? QStringLiteral("x1234") : UsageDbFile::FormatNumber(int(random() % 40));
    byKeys.AddObject(QStringLiteral("/m/%1.mp3").arg(i), number);
  }
  UsageDbFile::List byComparing = byKeys;
  byComparing.CustomSort(&UsageDbFile::UsageSorter);
  UsageDbFile::SortByCount(byKeys);
  EXPECT_EQ(paths(byKeys), paths(byComparing));
}
