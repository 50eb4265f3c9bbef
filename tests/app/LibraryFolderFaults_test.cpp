// The real program against what a bad day leaves in a library folder: a pipe
// where the album picture should be, beside thousands of untagged songs whose
// covers are all looked for in that one folder; pipes, devices and huge files
// named like songs in the way of the first scan.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/FileSizeCaps.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"

namespace {

// A stopped player is up when it takes longer than this to exit.
constexpr int kLibraryFaultExitMs = 2000;
constexpr int kUntaggedSongs = 5000;
// Far below what reading a pipe without end would take. The plain build peaks near 100 MB here;
// the sanitizer run, whose quarantine keeps freed memory, near 370 MB with the shipped skins'
// full-height lists and queue and the playlist manager's three tables, made at the start since
// the manager restores the saved queue and fills its library view once the player is ready, and
// with the update check's network access and the CD and streaming libraries loaded.
constexpr qint64 kLibraryFaultPeakBytes = 400 * FileSizeCaps::kMiB;

// 2 GB of zeros, as a sparse file: it takes no room on the disk.
constexpr qint64 kZerosBytes = 2048 * FileSizeCaps::kMiB;

void writeZeros(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(kZerosBytes));
}

// A data folder that knows one music root and has no library yet, so the
// player's start scans the root, reading the songs' tags.
void writeFirstScanSettings(const PlayerFolders& folders, const QString& music) {
  QDir().mkpath(folders.dataDir());
  writeText(folders.data(QStringLiteral("TheQorvane.ini")),
            "[FirstTimeEver]\r\nFirstTime=false\r\n[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\n"
            "Path_1=" +
                music.toUtf8() + "\r\n[PropertyList]\r\n____Use ID3 tags if available_On=1\r\n[SettingsForm]\r\n" +
                configVersionLine() + "\r\n");
}

int countOf(const QByteArray& text, const QByteArray& part) {
  int count = 0;
  for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) ++count;
  return count;
}

}  // namespace

// The picture names are pipes ("Folder.jpg" and, as users spell it, "folder.JPG"):
// opening one for reading would block the window for good. The player passes
// them over, once each, and still stops at once.
TEST(LibraryFolderFaults, APipeNamedLikeTheAlbumPictureBesideThousandsOfSongsNeitherBlocksNorHangs) {
  for (const char* pictureName : {"Folder.jpg", "folder.JPG"}) {
    SCOPED_TRACE(pictureName);
    PlayerFolders folders;
    QTemporaryDir music;
    const QString album = music.filePath(QStringLiteral("Various"));
    ASSERT_TRUE(QDir().mkpath(album));
    const QString picture = QDir(album).filePath(QString::fromLatin1(pictureName));
    ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    QByteArray library;
    for (int i = 0; i < kUntaggedSongs; ++i) {
      const QByteArray song =
          QDir(album).filePath(QStringLiteral("track %1.mp3").arg(i, 5, 10, QLatin1Char('0'))).toUtf8();
      writeText(QString::fromUtf8(song), "");
      // Untagged: no title, artist or album, so every song looks for a picture in its folder.
      library += "}|{}|{}|{" + song + "}|{}|{}|{0}|{0}|{180}|{-1\r\n";
    }
    const QByteArray firstSong = library.mid(9, library.indexOf("}|{", 9) - 9);
    QDir().mkpath(folders.dataDir());
    writeText(
        folders.data(QStringLiteral("TheQorvane.ini")),
        "[FirstTimeEver]\r\nFirstTime=false\r\n[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\n"
        "Path_1=" +
            music.path().toUtf8() + "\r\n[SettingsForm]\r\n" + configVersionLine() + "\r\n");
    writeText(folders.data(QStringLiteral("Library.db")), library);
    const QString queueFile = folders.data(QStringLiteral("queue.qvp"));
    writeText(queueFile, firstSong + "\r\n\r\ntrack 00000\r\n03:00\r\n\r\n");

    PlayerProcess player(folders, {});
    // The shipped skin, whose browser shows the albums' pictures.
    player.setEnvironmentValue(QStringLiteral("QORVANE_APP_DIR"),
                               QFileInfo(QStringLiteral(QORVANE_BINARY)).absolutePath());
    ASSERT_TRUE(player.start());
    // The saved queue is taken in once the library is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(queueFile); }, PlayerProcess::kTimeoutMs));
    // Then the browser paints its first screen, looking for the songs' pictures.
    ASSERT_TRUE(player.waitUntilMainThreadSettles(300));
    const qint64 peak = player.peakMemoryBytes();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kLibraryFaultPeakBytes);
    ASSERT_TRUE(player.stop(kLibraryFaultExitMs)) << "no exit within " << kLibraryFaultExitMs << " ms";
    EXPECT_TRUE(player.exitedCleanly());

    const QByteArray log = readText(folders.data(QStringLiteral("log.sil")));
    EXPECT_EQ(countOf(log, "Companion file passed over"), 1) << log.right(2000).constData();
    EXPECT_TRUE(log.contains(picture.toUtf8()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(picture).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
  }
}

// What a first scan may meet beside a song, each named like a song: a pipe, a
// link to a device, and 2 GB of zeros that TagLib would search end to end for
// an audio frame. The song is filed and the library written; the pipe and the
// device are never opened, the zeros' tags are passed over with a log line;
// SIGTERM then ends the player at once.
TEST(LibraryFolderFaults, AFirstScanFilesTheSongBesideAPipeADeviceAndTwoGigabytesOfZeros) {
  PlayerFolders folders;
  QTemporaryDir music;
  const QString album = music.filePath(QStringLiteral("Zefra"));
  ASSERT_TRUE(QDir().mkpath(album));
  const QString song = album + QStringLiteral("/gold.mp3");
  writeText(song, fixtures::makeMp3(3));
  const QString pipe = album + QStringLiteral("/pipe.mp3");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString device = album + QStringLiteral("/zero.mp3");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  const QString zeros = album + QStringLiteral("/zeros.mp3");
  writeZeros(zeros);
  writeFirstScanSettings(folders, music.path());

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  // The first scan writes the library when it ends.
  const QString libraryFile = folders.data(QStringLiteral("Library.db"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return readText(libraryFile).contains(song.toUtf8()); },
                              PlayerProcess::kTimeoutMs))
      << qPrintable(player.standardError());
  const qint64 peak = player.peakMemoryBytes();
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, kLibraryFaultPeakBytes);
  ASSERT_TRUE(player.stop(kLibraryFaultExitMs)) << "no exit within " << kLibraryFaultExitMs << " ms";
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());

  const QByteArray library = readText(libraryFile);
  EXPECT_TRUE(library.contains(song.toUtf8())) << library.constData();
  EXPECT_FALSE(library.contains(pipe.toUtf8()));
  EXPECT_FALSE(library.contains(device.toUtf8()));
  const QByteArray log = readText(folders.data(QStringLiteral("log.sil")));
  EXPECT_TRUE(log.contains("passed over <" + zeros.toUtf8() + ">")) << log.right(3000).constData();
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// SIGTERM while the first scan's tag readers work through files of zeros: the
// reads in progress end at the stop, the player exits at once and cleanly,
// the settings are saved, and the unfinished scan writes no library.
TEST(LibraryFolderFaults, SigtermWhileTheFirstScanReadsHugeFilesEndsTheReadsAndExitsAtOnce) {
  // Far more than the readers get through before the stop.
  constexpr int kZerosFiles = 100;
  // Read by the player once it is up: its readers are then in the zeros.
  constexpr qint64 kReadBeforeStop = 48 * FileSizeCaps::kMiB;
  PlayerFolders folders;
  QTemporaryDir music;
  const QString album = music.filePath(QStringLiteral("Zeros"));
  ASSERT_TRUE(QDir().mkpath(album));
  for (int i = 0; i < kZerosFiles; ++i)
    writeZeros(album + QStringLiteral("/%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
  writeFirstScanSettings(folders, music.path());

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  const qint64 readWhenUp = player.bytesReadSoFar();
  ASSERT_GE(readWhenUp, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.bytesReadSoFar() > readWhenUp + kReadBeforeStop; },
                              PlayerProcess::kTimeoutMs));

  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(player.stop(kLibraryFaultExitMs)) << "no exit within " << kLibraryFaultExitMs << " ms";
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  RecordProperty("ExitMs", int(clock.elapsed()));

  EXPECT_FALSE(QFileInfo::exists(folders.data(QStringLiteral("Library.db"))));
  EXPECT_TRUE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains(configVersionLine()));
  const QByteArray log = readText(folders.data(QStringLiteral("log.sil")));
  EXPECT_TRUE(log.contains("Tags: tag read stopped <" + album.toUtf8())) << log.right(3000).constData();
  EXPECT_FALSE(log.contains("left to the end of the process")) << log.right(3000).constData();
}
