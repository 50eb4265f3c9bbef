// The real program with two monitors and full-screen video on the second one: a saved queue of a
// video and a song plays the video on the second monitor's window and then the song.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/OptionCaptions.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/AudioFixtures.h"

// Builds a complete player setup on disk, runs the program as a separate process against it, and
// judges the run by its exit and its log. The settings, the library and the saved queue all name
// the same clip and song, so their paths must agree. Every file has to be in place before the
// start, and the log is read once the process has ended.
TEST(TheQorvaneSecondMonitor, AQueuedVideoPlaysOnTheSecondMonitorAndTheSongAfterIt) {
  PlayerFolders folders;
  QTemporaryDir music;
  QTemporaryDir screens;
  const QString screenFile = screens.filePath(QStringLiteral("screens.json"));
  // Screen2 starts at x=1920, exactly where Screen1's width ends, so the two lie side by side
  // without overlapping.
  writeText(screenFile, R"({"windowFrameMargins": false, "screens": [
      {"name": "Screen1", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "Screen2", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  VideoFixtures::Video video;
  video.colours = {Qt::red, Qt::green, Qt::blue, Qt::white, Qt::yellow, Qt::cyan};
  const QString clip = VideoFixtures::write(music.path(), QStringLiteral("Clip.mkv"), video);
  ASSERT_FALSE(clip.isEmpty());
  const QString song = music.filePath(QStringLiteral("After.mp3"));
  writeText(song, fixtures::makeMp3(3));

  QDir().mkpath(folders.dataDir());
  // Count=2 takes in row 0, "All", which has no path, and row 1, the temporary folder.
  writeText(folders.data(QStringLiteral("TheQorvane.ini")),
            "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.path().toUtf8() +
                "\r\n[PropertyList]\r\n" + OptionCaption::kShowFullScreenVideoOnSecondaryMonitor.toUtf8() +
                "_On=1\r\n");
  writeText(folders.data(QStringLiteral("Library.db")),
            "Clip}|{Zefra}|{Gold}|{" + clip.toUtf8() + "}|{Dance}|{2004}|{1}|{0}|{3}|{-1\r\n" + "After}|{Zefra}|{Gold}|{" +
                song.toUtf8() + "}|{Dance}|{2004}|{2}|{0}|{3}|{-1\r\n");
  const QString queueFile = folders.data(QStringLiteral("queue.qvp"));
  // Five lines per entry: path, artist, title, length, album. The clip comes first so that the
  // song has to follow a video.
  writeText(queueFile, clip.toUtf8() + "\r\nZefra\r\nClip\r\n00:03\r\nGold\r\n" + song.toUtf8() +
                           "\r\nZefra\r\nAfter\r\n00:03\r\nGold\r\n");

  PlayerProcess player(folders, {});
  // The process gets its environment when it starts, so this must precede start().
  player.setEnvironmentValue(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screenFile);
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(queueFile); }, PlayerProcess::kTimeoutMs));
  // The video, its end noticed at a tick, then the song.
  QTest::qWait(9000);
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());

  const QString log = logText(folders);
  EXPECT_TRUE(log.contains(QStringLiteral("Main: SecondaryMonitor=1")));
  EXPECT_TRUE(log.contains(QStringLiteral("SetupScreen: Setup external video form")));
  const qsizetype videoStart = log.indexOf(QStringLiteral("Playing video <") + clip);
  // A missing line gives -1, which as a start position would make the searches below begin at the
  // log's last character.
  ASSERT_GE(videoStart, 0);
  EXPECT_GT(log.indexOf(QStringLiteral("Video Stopped"), videoStart), videoStart);
  EXPECT_GT(log.indexOf(QStringLiteral("PlaySong: ") + song, videoStart), videoStart);
  EXPECT_FALSE(log.contains(QStringLiteral("has no player")));
}
