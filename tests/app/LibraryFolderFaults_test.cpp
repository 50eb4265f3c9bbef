// The real program against what a bad day leaves in a library folder: a pipe
// where the album picture should be, beside thousands of untagged songs whose
// covers are all looked for in that one folder.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/FileSizeCaps.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"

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
    writeText(folders.data(QStringLiteral("TheQorvane.ini")),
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
