// The real program plays a queued karaoke song (a song with its CD+G graphics file beside it)
// on the engine's pitch-shifting channel.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"

TEST(TheQorvaneKaraoke, AQueuedKaraokeSongPlaysOnTheKaraokeChannel) {
  PlayerFolders folders;
  QTemporaryDir music;
  const QString song = music.filePath(QStringLiteral("Sing Along.mp3"));
  writeText(song, fixtures::makeMp3(6));
  // Twelve seconds of empty CD+G packets (300 packets of 24 bytes a second).
  writeText(music.filePath(QStringLiteral("Sing Along.cdg")), QByteArray(12 * 300 * 24, '\0'));
  QDir().mkpath(folders.dataDir());
  writeText(
      folders.data(QStringLiteral("TheQorvane.ini")),
      "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.path().toUtf8() + "\r\n");
  writeText(folders.data(QStringLiteral("Library.db")),
            "Sing Along}|{Zefra}|{Gold}|{" + song.toUtf8() + "}|{Dance}|{2004}|{1}|{0}|{6}|{-1\r\n");
  const QString queueFile = folders.data(QStringLiteral("queue.qvp"));
  writeText(queueFile, song.toUtf8() + "\r\nZefra\r\nSing Along\r\n00:06\r\nGold\r\n");

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(queueFile); }, PlayerProcess::kTimeoutMs));
  // The song starts at the play loop's next tick after the queue is taken in.
  QTest::qWait(3000);
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());

  const QString log = logText(folders);
  for (const QString& line : {QStringLiteral("PlayKaraokeSong: ") + song, QStringLiteral("PlayKaraokeSong: Stream now playing"),
                              QStringLiteral("PlayKaraokeSong: Song length in sec 6")}) {
    EXPECT_TRUE(log.contains(line)) << qPrintable(line);
  }
}
