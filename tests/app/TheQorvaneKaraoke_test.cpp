// The real program plays queued karaoke songs (songs with their CD+G graphics file beside them) on
// the engine's pitch-shifting channel and draws their graphics: one file of real tiles, and one of
// random bytes that must not stop the song or the program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/CdgPackets.h"

namespace {

constexpr int kSeconds = 3;

QByteArray libraryLine(const QString& title, const QString& path) {
  return (title + QStringLiteral("}|{Zefra}|{Gold}|{") + path + QStringLiteral("}|{Dance}|{2004}|{1}|{0}|{%1}|{-1\r\n").arg(kSeconds))
      .toUtf8();
}

QByteArray queueEntry(const QString& title, const QString& path) {
  return (path + QStringLiteral("\r\nZefra\r\n") + title + QStringLiteral("\r\n00:0%1\r\nGold\r\n").arg(kSeconds)).toUtf8();
}

}  // namespace

TEST(TheQorvaneKaraoke, QueuedKaraokeSongsPlayToTheirEndWithTheirGraphics) {
  PlayerFolders folders;
  QTemporaryDir music;
  const QString sing = music.filePath(QStringLiteral("Sing Along.mp3"));
  const QString noise = music.filePath(QStringLiteral("Noise.mp3"));
  writeText(sing, fixtures::makeMp3(kSeconds));
  writeText(noise, fixtures::makeMp3(kSeconds));
  // Tiles drawn from the second second on, the graphics file named in capitals.
  std::vector<std::pair<int, QByteArray>> tiles{{0, cdg::memoryPreset(0)},
                                                {1, cdg::loadColours(false, {{{0, 0, 0}, {15, 15, 0}}})}};
  for (int i = 0; i < 100; ++i) tiles.push_back({600 + i, cdg::tile(i / 50 + 4, i % 50, 0, 1, 0x2A)});
  writeText(music.filePath(QStringLiteral("Sing Along.CDG")), cdg::file(kSeconds * cdg::kPacketsPerSecond, tiles));
  QByteArray random(64 * 1024, Qt::Uninitialized);
  QRandomGenerator generator(70);
  for (char& byte : random) byte = char(generator.bounded(256));
  writeText(music.filePath(QStringLiteral("Noise.cdg")), random);

  QDir().mkpath(folders.dataDir());
  writeText(
      folders.data(QStringLiteral("TheQorvane.ini")),
      "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.path().toUtf8() + "\r\n");
  writeText(folders.data(QStringLiteral("Library.db")),
            libraryLine(QStringLiteral("Sing Along"), sing) + libraryLine(QStringLiteral("Noise"), noise));
  const QString queueFile = folders.data(QStringLiteral("queue.qvp"));
  writeText(queueFile, queueEntry(QStringLiteral("Sing Along"), sing) + queueEntry(QStringLiteral("Noise"), noise));

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(queueFile); }, PlayerProcess::kTimeoutMs));
  // Both songs start one after the other at the play loop's ticks and play to their end.
  QTest::qWait((2 * kSeconds + 4) * 1000);
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());

  const QString log = logText(folders);
  for (const QString& song : {sing, noise}) {
    for (const QString& line : {QStringLiteral("PlayKaraokeSong: ") + song, QStringLiteral("PlayKaraokeSong: Song length in sec %1").arg(kSeconds)})
      EXPECT_TRUE(log.contains(line)) << qPrintable(line);
  }
  // Each song's graphics were drawn while it played, and the second one ended with nothing after it.
  const qsizetype singStart = log.indexOf(QStringLiteral("PlayKaraokeSong: ") + sing);
  const qsizetype noiseStart = log.indexOf(QStringLiteral("PlayKaraokeSong: ") + noise);
  ASSERT_GE(singStart, 0);
  ASSERT_GT(noiseStart, singStart);
  const qsizetype singFrame = log.indexOf(QStringLiteral("Playing karaoke"), singStart);
  EXPECT_TRUE(singFrame > singStart && singFrame < noiseStart);
  EXPECT_GT(log.indexOf(QStringLiteral("Playing karaoke"), noiseStart), noiseStart);
  EXPECT_GT(log.indexOf(QStringLiteral("Hint: No songs chosen!"), noiseStart), noiseStart);
  EXPECT_FALSE(log.contains(QStringLiteral("Karaoke: unable to open")));
  EXPECT_FALSE(log.contains(QStringLiteral("spectrumTimerTimer"))) << "no frame failed";
}
