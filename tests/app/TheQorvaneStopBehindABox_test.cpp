// The real program stopped with SIGTERM while a box, a dialog or a question
// waits for an answer, and at the earliest moments of the launcher: the box
// takes its default answer and the exit goes on.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

namespace {

// The longest a player stopped behind a box may take to exit.
constexpr int kBoxExitMs = 2000;
const QByteArray kNotFirstRun = "[FirstTimeEver]\r\nFirstTime=false\r\n";

// Settings with one music root, music.
void writeOneRootSettings(const PlayerFolders& folders, const QTemporaryDir& music, const QByteArray& rowCount) {
  writeText(folders.data(QStringLiteral("TheQorvane.ini")),
            kUtf8Bom + kNotFirstRun + "[MusicRoots]\r\nCount=" + rowCount +
                "\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.path().toUtf8() + "\r\n");
}

// One song in the root and in the library file, with its length as stored there
// (0: unknown, measured when the song is queued); the saved queue holds it.
void writeOneSongQueued(const PlayerFolders& folders, const QTemporaryDir& music, const QByteArray& songBytes,
                        int storedSeconds) {
  const QByteArray song = music.filePath(QStringLiteral("a.mp3")).toUtf8();
  writeText(QString::fromUtf8(song), songBytes);
  writeText(folders.data(QStringLiteral("Library.db")), "Alive}|{Zefra}|{Gold}|{" + song +
                                                            "}|{Dance}|{2004}|{1}|{0}|{" +
                                                            QByteArray::number(storedSeconds) + "}|{-1\r\n");
  writeText(folders.data(QStringLiteral("queue.qvp")), song + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n");
}

struct BoxCase {
  const char* name;
  // Prepares the data folder; returns what the program writes to standard error once the box is up.
  std::function<QString(const PlayerFolders&, QTemporaryDir& music)> prepare;
  // The run had shown its window: its play counts are saved.
  bool started;
  std::function<void(const PlayerFolders&, const QString& errors)> check;
};

const BoxCase kBoxCases[] = {
    {"a 0-byte song first in the saved queue: the tick's error box",
     [](const PlayerFolders& folders, QTemporaryDir& music) {
       writeOneRootSettings(folders, music, "2");
       writeOneSongQueued(folders, music, QByteArray(), 0);
       return QStringLiteral("Error getting song length");
     },
     true, {}},
    {"the saved queue a folder: the tick's file error box",
     [](const PlayerFolders& folders, QTemporaryDir& music) {
       writeOneRootSettings(folders, music, "2");
       writeText(music.filePath(QStringLiteral("a.mp3")), "");
       QDir().mkpath(folders.data(QStringLiteral("queue.qvp")));
       return QStringLiteral("File Error: ");
     },
     true,
     [](const PlayerFolders& folders, const QString&) {
       EXPECT_TRUE(QFileInfo(folders.data(QStringLiteral("queue.qvp"))).isDir());
     }},
    {"a root to name in a huge row count: the settings dialog's name question at start",
     [](const PlayerFolders& folders, QTemporaryDir& music) {
       QDir(music.path()).mkpath(QStringLiteral("new"));
       QDir(music.path()).mkpath(QStringLiteral("newer"));
       writeText(folders.data(QStringLiteral("TheQorvane.ini")),
                 kUtf8Bom + kNotFirstRun + "[MusicRoots]\r\nCount=100000\r\nName_0=All\r\nName_1=Unknown\r\nPath_1=" +
                     music.filePath(QStringLiteral("new")).toUtf8() + "\r\nName_2=Unknown\r\nPath_2=" +
                     music.filePath(QStringLiteral("newer")).toUtf8() + "\r\n");
       return QStringLiteral("RootNameForm: Name the music-root for: ") + music.filePath(QStringLiteral("new"));
     },
     false,
     [](const PlayerFolders& folders, const QString& errors) {
       // One question only: the stop ended the start.
       EXPECT_EQ(errors.count(QStringLiteral("Name the music-root for:")), 1) << qPrintable(errors);
       const QByteArray settings = readText(folders.data(QStringLiteral("TheQorvane.ini")));
       // The cancelled question named its root as a cancel does; the root not asked for keeps
       // its folder and is asked for at the next start.
       EXPECT_TRUE(settings.contains("Name_1=Root 2\r\n")) << settings.constData();
       EXPECT_TRUE(settings.contains("Name_2=Unknown\r\nPath_2=")) << settings.constData();
       EXPECT_TRUE(settings.contains("/newer\r\n")) << settings.constData();
     }},
};

}  // namespace

TEST(TheQorvaneStopBehindABox, SigtermWhileABoxWaitsAnswersItAndExitsCleanlyWithTheDataSaved) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    PlayerFolders folders;
    QTemporaryDir music;
    QDir().mkpath(folders.dataDir());
    const QString boxText = c.prepare(folders, music);

    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitForStandardError(boxText)) << qPrintable(player.standardError());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(player.stop(kBoxExitMs)) << "still running after " << clock.elapsed() << " ms";
    EXPECT_TRUE(player.exitedCleanly());

    const QString log = logText(folders);
    EXPECT_EQ(log.count(QStringLiteral("CleanUp called")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("CleanUp done")));
    EXPECT_TRUE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains(configVersionLine()));
    EXPECT_EQ(QFileInfo::exists(folders.data(QStringLiteral("usage.db"))), c.started);
    if (c.check) c.check(folders, player.standardError());
  }
}

TEST(TheQorvaneStopBehindABox, AHugeRootCountStartsQuicklyWithTheRowsTheFileHolds) {
  PlayerFolders folders;
  QTemporaryDir music;
  QDir().mkpath(folders.dataDir());
  writeOneRootSettings(folders, music, "100000");
  writeOneSongQueued(folders, music, "song", 180);
  const QString queueFile = folders.data(QStringLiteral("queue.qvp"));

  QElapsedTimer clock;
  clock.start();
  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  // The saved queue is taken in (and its file removed) once the start and the import have ended.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(queueFile); }, PlayerProcess::kTimeoutMs));
  const qint64 startMs = clock.elapsed();
  ASSERT_TRUE(player.stop(kBoxExitMs));
  EXPECT_TRUE(player.exitedCleanly());

  EXPECT_LT(startMs, 5000);
  EXPECT_FALSE(player.standardError().contains(QStringLiteral("Name the music-root for:")));
  EXPECT_TRUE(logText(folders).contains(
      QStringLiteral("MusicRoots: Count=<100000> - only the first 256 rows are read, 99744 skipped")));
  // The rows the file lacks were not read, so none was written back.
  EXPECT_FALSE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains("Path_2="));
  EXPECT_TRUE(readText(queueFile).contains(music.filePath(QStringLiteral("a.mp3")).toUtf8()));
}

TEST(TheQorvaneStopBehindABox, SigtermAtEachEarlyMomentOfTheLauncherEndsItCleanly) {
  // From the launcher's first instruction on: while it starts, before and after it becomes
  // the player, and while the player's libraries load.
  const int momentsUs[] = {0, 100, 300, 1000, 3000, 10000, 30000};
  for (int round = 0; round < 2; ++round) {
    for (const int momentUs : momentsUs) {
      SCOPED_TRACE(momentUs);
      PlayerFolders folders;
      PlayerProcess player(folders, {});
      ASSERT_TRUE(player.start());
      ASSERT_TRUE(player.waitUntilStopSignalsHeld());
      // A real process and a real delay: what is tested is the moment.
      std::this_thread::sleep_for(std::chrono::microseconds(momentUs));
      ASSERT_TRUE(player.stop(kBoxExitMs));
      EXPECT_TRUE(player.exitedCleanly());
      if (QFileInfo::exists(folders.data(QStringLiteral("log.sil")))) {
        EXPECT_TRUE(logText(folders).contains(QStringLiteral("CleanUp done")));
      }
    }
  }
}
