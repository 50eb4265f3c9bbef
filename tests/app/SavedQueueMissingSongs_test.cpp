// The saved queue when its songs are not there at the start (a disk not mounted, a file away): it is
// kept for them, in the window and in the real program, and the next start with them back restores
// them; a queue whose songs were all there is handled as before.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"

namespace {

// A song as the exit writes it into the saved queue: path, artist, title, length, album.
QByteArray queueRecord(const QString& path, const QString& title, const QString& album) {
  return (path + "\r\nZefra\r\n" + title + "\r\n00:05\r\n" + album + "\r\n").toUtf8();
}

// The saved queue's files left in the data folder, "*.qvp*".
QString queueFilesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.qvp*")}, QDir::Files).join(QLatin1Char(' '));
}

struct AwayCase {
  const char* name;
  bool rootAway;       // the whole music folder is away at the first start (a disk not mounted)
  bool secondAway;     // only the second song's file is away
  bool emptyTheQueue;  // the queue is emptied before the first exit
  // The saved queue after the first exit: "=" the file as it was, "" no file, else its songs in
  // order: "A", "B" as the exit writes them, "b" the second song's lines as they were read.
  const char* savedAtExit;
  // The songs restored at the next start, with every file back.
  const char* restoredNext;
};

void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }

class SavedQueueMissingSongs : public LibraryWindowFixture, public ::testing::WithParamInterface<AwayCase> {
 protected:
  // The saved queue after the exit, as the case spells it.
  QByteArray expectedFile(const QByteArray& original) const {
    const QString spelled = QString::fromLatin1(GetParam().savedAtExit);
    if (spelled == QStringLiteral("=")) return original;
    QByteArray bytes;
    for (const QChar song : spelled) {
      if (song == QLatin1Char('A'))
        bytes += queueRecord(paths.at(0), QStringLiteral("Alive"), QStringLiteral("Gold"));
      if (song == QLatin1Char('B'))
        bytes += queueRecord(paths.at(1), QStringLiteral("Bright"), QStringLiteral("Gold"));
      if (song == QLatin1Char('b')) bytes += queueRecord(paths.at(1), QStringLiteral("Bright"), QString());
    }
    return bytes;
  }

  QStringList expectedRestored() const {
    QStringList restored;
    for (const QChar song : QString::fromLatin1(GetParam().restoredNext))
      restored << paths.at(song == QLatin1Char('A') ? 0 : 1);
    return restored;
  }
};

TEST_P(SavedQueueMissingSongs, KeptUntilItsSongsAreThereAndRestoredThen) {
  const AwayCase& c = GetParam();
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  const QString queueFile = settings.data.file("queue.qvp");
  // The second song's album is empty: its lines must keep their places.
  const QByteArray original = queueRecord(paths.at(0), QStringLiteral("Alive"), QStringLiteral("Gold")) +
                              queueRecord(paths.at(1), QStringLiteral("Bright"), QString());
  writeFileBytes(queueFile, original);
  const QString away = music.path() + QStringLiteral("-away");
  if (c.rootAway) ASSERT_TRUE(QDir().rename(music.path(), away));
  if (c.secondAway) ASSERT_TRUE(QFile::rename(paths.at(1), paths.at(1) + QStringLiteral(".away")));
  {
    TMainForm form;
    startUp(form);
    if (c.emptyTheQueue) {
      form.Player().Queue().LockSongs();
      form.Player().Queue().ClearQueue();
      form.Player().Queue().UnlockSongs();
    }
    form.CleanUp();
  }
  if (QString::fromLatin1(c.savedAtExit).isEmpty())
    EXPECT_FALSE(QFileInfo::exists(queueFile));
  else
    EXPECT_EQ(readFileBytes(queueFile).toStdString(), expectedFile(original).toStdString());
  EXPECT_EQ(queueFilesIn(settings.data.path()).toStdString(),
            QString::fromLatin1(c.savedAtExit).isEmpty() ? "" : "queue.qvp")
      << "no restored copy is left beside it";

  if (c.rootAway) ASSERT_TRUE(QDir().rename(away, music.path()));
  if (c.secondAway) ASSERT_TRUE(QFile::rename(paths.at(1) + QStringLiteral(".away"), paths.at(1)));
  DeleteFactory();
  ApplicationClosing = false;
  {
    TMainForm form;
    startUp(form);
    EXPECT_EQ(queuedPaths(form), expectedRestored());
    form.CleanUp();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedQueueMissingSongs,
                         ::testing::Values(AwayCase{"RootAway", true, false, false, "=", "AB"},
                                           AwayCase{"RootAwayQueueEmptied", true, false, true, "=", "AB"},
                                           AwayCase{"OneSongAway", false, true, false, "bA", "BA"},
                                           AwayCase{"OneSongAwayQueueEmptied", false, true, true, "b", "B"},
                                           AwayCase{"AllThere", false, false, false, "AB", "AB"},
                                           AwayCase{"AllThereQueueEmptied", false, false, true, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The real program, stopped as a kiosk is stopped, with its music disk away and then back.
TEST(SavedQueueMissingSongsProcess, AQueueWhoseDiskIsAwayOutlivesTheExitAndComesBackWithTheDisk) {
  PlayerFolders folders;
  QTemporaryDir music;
  QDir().mkpath(folders.dataDir());
  const QStringList songs{music.filePath(QStringLiteral("Zefra/a.mp3")),
                          music.filePath(QStringLiteral("Zefra/b.mp3"))};
  QByteArray library;
  QByteArray queue;
  for (const QString& song : songs) {
    writeText(song, fixtures::makeMp3(5));
    library += "Alive}|{Zefra}|{Gold}|{" + song.toUtf8() + "}|{Dance}|{2004}|{1}|{0}|{5}|{-1\r\n";
    queue += song.toUtf8() + "\r\nZefra\r\nAlive\r\n00:05\r\nGold\r\n";
  }
  writeText(
      folders.data(QStringLiteral("TheQorvane.ini")),
      kUtf8Bom +
          "[FirstTimeEver]\r\nFirstTime=false\r\n[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\n"
          "Path_1=" +
          music.path().toUtf8() + "\r\n[SettingsForm]\r\n" + configVersionLine() + "\r\n");
  writeText(folders.data(QStringLiteral("Library.db")), library);
  const QString queueFile = folders.data(QStringLiteral("queue.qvp"));
  writeText(queueFile, queue);
  const QString away = music.path() + QStringLiteral("-away");
  ASSERT_TRUE(QDir().rename(music.path(), away));

  {
    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitUntilUp());
    // The import of a root that is away ends at once; the tick after it restores the queue.
    ASSERT_TRUE(player.waitUntilMainThreadSettles(500));
    ASSERT_TRUE(player.stop(5000));
    EXPECT_TRUE(player.exitedCleanly());
  }
  const QString firstLog = logText(folders);
  ASSERT_TRUE(firstLog.contains(QStringLiteral("2 of the 2 songs of the saved queue not found")))
      << firstLog.right(3000).toStdString();
  EXPECT_EQ(readText(queueFile).toStdString(), queue.toStdString()) << "kept byte for byte";
  EXPECT_EQ(queueFilesIn(folders.dataDir()).toStdString(), "queue.qvp");

  ASSERT_TRUE(QDir().rename(away, music.path()));
  {
    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitUntilUp());
    // Restored, and its file set aside until the exit saves the queue anew.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(queueFile); }, PlayerProcess::kTimeoutMs));
    ASSERT_TRUE(player.stop(5000));
    EXPECT_TRUE(player.exitedCleanly());
  }
  const QString secondLog = logText(folders);
  EXPECT_TRUE(secondLog.contains(QStringLiteral("AppendSongs: Loading <2> songs")))
      << secondLog.right(3000).toStdString();
  for (const QString& song : songs)
    EXPECT_TRUE(secondLog.contains(QStringLiteral("Adding song to queue: ") + song)) << song.toStdString();
  EXPECT_FALSE(secondLog.contains(QStringLiteral("of the saved queue not found")));
}
