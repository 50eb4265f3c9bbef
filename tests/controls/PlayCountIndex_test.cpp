// The play-count index looked up by a song's stored file name gives the entry
// a lookup by the path's text gives: over a list long enough to be indexed by
// several threads, with paths listed twice, paths a case apart and paths
// outside ASCII; and a list re-sorted behind the index is told, not misread.

#include "controls/PlayCountIndex.h"

#include <gtest/gtest.h>

#include <QHash>
#include <string>
#include <vector>

namespace {

TSongPtr songOfPath(const QString& path) {
  return std::make_shared<TSong>(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"), path,
                                 QStringLiteral("Pop"), QStringLiteral("2001"), QString(), QStringLiteral("Music"),
                                 200, 3);
}

QString countPath(int i) {
  // Every seventh outside ASCII, every fifth with a capital.
  return QStringLiteral("/music/%1/%2 Song.mp3")
      .arg(i % 7 == 0 ? QStringLiteral("Caf\u00e9 %1").arg(i % 50) : QStringLiteral("Folder %1").arg(i % 50))
      .arg(i % 5 == 0 ? QStringLiteral("B%1").arg(i) : QStringLiteral("b%1").arg(i));
}

TEST(PlayCountIndex, ASongsStoredFileNameFindsTheEntryItsPathTextFinds) {
  // Long enough for two threads to build the index where two cores are.
  constexpr int kListed = 70000;
  PlayCountIndex::List usage;
  QHash<QString, int> firstEntry;
  for (int i = 0; i < kListed; ++i) {
    // Every thousandth path listed again further on, with another count.
    const QString path = countPath(i % 1000 == 999 ? i - 500 : i);
    usage.AddObject(path, QStringLiteral("%1").arg(i, 5, 10, QChar('0')));
    if (!firstEntry.contains(path)) firstEntry.insert(path, i);
  }
  QList<TSongPtr> songs;
  for (int i = 0; i < kListed + 100; i += 3) songs.append(songOfPath(countPath(i)));
  // A case apart from listed ones, and unlisted.
  songs.append(songOfPath(QStringLiteral("/music/folder 1/b1 Song.mp3")));
  songs.append(songOfPath(QStringLiteral("/music/Folder 1/B1 Song.mp3")));
  songs.append(songOfPath(QStringLiteral("/elsewhere/x.mp3")));

  PlayCountIndex index;
  index.SetList(&usage);
  ASSERT_TRUE(index.Prepare());
  std::vector<int> entries(size_t(songs.size()), -3);
  index.SongEntries(songs.constData(), songs.size(), entries.data());
  std::string scratch;
  int found = 0;
  for (int i = 0; i < songs.size(); ++i) {
    const QString path = songs[i]->GetFileName();
    const int expected = firstEntry.value(path, -1);
    ASSERT_EQ(entries[size_t(i)], expected) << path.toStdString();
    EXPECT_EQ(index.SongEntry(*songs[i], scratch), expected) << path.toStdString();
    QString text;
    EXPECT_EQ(index.TextOf(path, text), expected >= 0);
    if (expected >= 0) {
      EXPECT_EQ(text, usage.Objects(expected));
      EXPECT_EQ(index.EntryText(expected), usage.Objects(expected));
      ++found;
    }
  }
  EXPECT_GT(found, kListed / 4);
}

// Entries swapped behind the index: a song whose entry moved is answered as
// stale until the index is made again, then found where it went; a lookup
// by path text rebuilds by itself.
TEST(PlayCountIndex, AListReSortedBehindTheIndexIsToldStale) {
  PlayCountIndex::List usage;
  for (int i = 0; i < 40; ++i) usage.AddObject(countPath(i), QStringLiteral("%1").arg(i, 5, 10, QChar('0')));
  PlayCountIndex index;
  index.SetList(&usage);
  const TSongPtr moved = songOfPath(countPath(3));
  const TSongPtr kept = songOfPath(countPath(20));
  const TSongPtr unlisted = songOfPath(QStringLiteral("/elsewhere/x.mp3"));
  std::string scratch;
  ASSERT_TRUE(index.Prepare());
  EXPECT_EQ(index.SongEntry(*moved, scratch), 3);

  usage.Exchange(3, 30);
  ASSERT_TRUE(index.Prepare());  // same count: nothing seen yet
  struct Case {
    const char* name;
    const TSongPtr& song;
    int before, after;
  };
  for (const Case& c : {Case{"moved", moved, PlayCountIndex::kStale, 30}, Case{"kept", kept, 20, 20},
                        Case{"unlisted", unlisted, -1, -1}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(index.SongEntry(*c.song, scratch), c.before);
    int entry = -3;
    index.SongEntries(&c.song, 1, &entry);
    EXPECT_EQ(entry, c.before);
  }
  index.Invalidate();
  ASSERT_TRUE(index.Prepare());
  for (const Case& c : {Case{"moved", moved, PlayCountIndex::kStale, 30}, Case{"kept", kept, 20, 20},
                        Case{"unlisted", unlisted, -1, -1}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(index.SongEntry(*c.song, scratch), c.after);
  }

  usage.Exchange(20, 21);
  QString text;
  ASSERT_TRUE(index.TextOf(countPath(20), text));
  EXPECT_EQ(text, QStringLiteral("00020"));
  EXPECT_EQ(index.SongEntry(*kept, scratch), 21);

  PlayCountIndex none;
  EXPECT_FALSE(none.Prepare());
}

}  // namespace
