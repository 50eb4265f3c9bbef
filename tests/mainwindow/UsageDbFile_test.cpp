/*
 * Checks how lists of numbers and paths are read from disk, sorted and written back. Each test
 * puts raw bytes into a data directory of its own, reads them into a list and looks at the entries
 * or at the bytes written from them. A line holds five digits, a '#' and the path; in the list the
 * path becomes the entry's text and the number its object, still as a string. Malformed input is
 * covered as well, including what is dropped and what is kept.
 */
#include "mainwindow/UsageDbFile.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Flattens each entry to path=number, such as "/m/b.mp3=00002", so that one comparison covers the
// order and both fields.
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
  // Both settings come before Read, because they act while lines are added: x.mp3 enters with
  // 00100, and its later 00300 is dropped.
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
       "00006#/m/a.mp3\r\n00007#/m/b.mp3\r\n"},
  };
  // In the last case "bad" and "12#/x" vanish because neither has its '#' as the sixth character,
  // while the final line counts even without a line ending. In the legacy case the lone byte E9 is
  // not valid UTF-8, so it is read as Windows-1252 and written as C3 A9.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir dir;
    writeFileBytes(dir.file("usage.db"), c.fileBytes);
    UsageDbFile::List list;
    ASSERT_TRUE(UsageDbFile::Read(dir.file("usage.db"), list));
    ASSERT_TRUE(UsageDbFile::Write(dir.file("out.db"), list));
    EXPECT_EQ(readFileBytes(dir.file("out.db")), c.writtenBytes);
  }
}

// Values outside the range are clamped, since a sixth digit would push the separator out of its
// fixed place.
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
  ASSERT_TRUE(UsageDbFile::Read(dir.file("usage.db"), usage, true));
  UsageDbFile::SortByCount(usage);
  EXPECT_TRUE(Log::memory().toText().contains("ERROR in UsageSorter"));

  // Only the well-formed entries are compared, in their order relative to each other; where the
  // junk ends up among them is left open.
  QStringList good;
  for (const auto& entry : usage)
    if (entry.text.startsWith("/m/") && entry.text != "/m/j.mp3") good << entry.object + entry.text;
  EXPECT_EQ(good, QStringList({"00002/m/b.mp3", "00007/m/c.mp3", "00010/m/a.mp3"}));

  ASSERT_TRUE(UsageDbFile::Write(dir.file("out.db"), usage));
  const QByteArray written = readFileBytes(dir.file("out.db"));
  // A count that is not a number survives as long as the separator is in place. "hello" has only
  // five characters, so it has no separator position and is dropped.
  EXPECT_TRUE(written.contains("abcde#/m/j.mp3\r\n"));
  // The sixth character is the separator, whatever the line held there.
  EXPECT_TRUE(written.contains(QByteArray(5, '\0') + '#' + QByteArray(294, '\0') + "\r\n"));
  EXPECT_FALSE(written.contains("hello"));
}
