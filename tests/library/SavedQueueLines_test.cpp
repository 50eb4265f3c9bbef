/*
 * Feeds byte strings of a saved queue through PlaylistLines::ReadWithEmptyLines and then
 * SavedQueueLines::Sort, and compares the counts of found and missing songs and the lines handed
 * back for the missing ones. A path counts as found or missing by what lies in one temporary
 * folder, where a single song file is made. The table's rows do not depend on each other, and a
 * failure names its row.
 */
#include "library/SavedQueueLines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "library/PlaylistLines.h"

namespace {

// The saved queue's songs, some of whose files are away: which are kept, with which lines.
TEST(SavedQueueLines, MissingSongsKeepTheirLinesInOrder) {
  QTemporaryDir music;
  ASSERT_TRUE(music.isValid());
  const QString here = music.filePath(QStringLiteral("here.mp3"));
  // An empty file is enough to count as found; the other two paths are never created.
  QFile file(here);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString gone = music.filePath(QStringLiteral("gone.mp3"));
  const QString away = music.filePath(QStringLiteral("away/Noël.mp3"));
  const QStringList roots{music.path()};
  const QStringList names{QStringLiteral("Music")};
  // The same song as a saved queue may name it: the root's name in place of its folder. "Music"
  // stands at the same index in names as the folder in roots. The expected lines hold this form
  // unchanged, so a missing song is not rewritten to a full path.
  const QByteArray awayRelative = QStringLiteral("Music;;away/Noël.mp3").toUtf8();
  struct Case {
    const char* name;
    QByteArray bytes;
    int found;
    int missing;
    QStringList missingLines;
  };
  // A song is its path and up to four lines after it: in the five-line row "1" to "4" are kept and
  // "5" is dropped, as it is no path that could begin another song.
  const QList<Case> cases = {
      {"all there", here.toUtf8() + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n", 1, 0, {}},
      {"empty fields keep their places",
       here.toUtf8() + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n" + gone.toUtf8() +
           "\r\n\r\nBright\r\n03:00\r\n\r\n",
       1,
       1,
       {gone, QString(), QStringLiteral("Bright"), QStringLiteral("03:00"), QString()}},
      {"a root name, LF ends, in file order",
       gone.toUtf8() + "\nA\nB\n01:00\nC\n" + here.toUtf8() + "\nD\nE\n01:00\nF\n" + awayRelative +
           "\nG\nH\n01:00\nI",
       1,
       2,
       {gone, "A", "B", "01:00", "C", awayRelative, "G", "H", "01:00", "I"}},
      {"a short song ends at the next path",
       gone.toUtf8() + "\r\nZefra\r\n" + away.toUtf8() + "\r\n",
       0,
       2,
       {gone, QStringLiteral("Zefra"), away}},
      {"at most five lines a song",
       gone.toUtf8() + "\r\n1\r\n2\r\n3\r\n4\r\n5\r\n",
       0,
       1,
       {gone, "1", "2", "3", "4"}},
      {"lines before the first path name nothing", "stray\r\n" + gone.toUtf8() + "\r\n", 0, 1, {gone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The blank lines must survive the reading: without them "Bright" would move up to the place
    // right after its path.
    const SavedQueueLines::Sorted sorted =
        SavedQueueLines::Sort(PlaylistLines::ReadWithEmptyLines(c.bytes), roots, names);
    EXPECT_EQ(sorted.found, c.found);
    EXPECT_EQ(sorted.missingLines, c.missingLines);
    EXPECT_EQ(sorted.missing, c.missing);
  }
}

}  // namespace
