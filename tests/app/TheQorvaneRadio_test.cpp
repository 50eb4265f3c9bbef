// The real program builds its station tree at the first showing and leaves an unchanged user
// station list as it was; a station that sends no sound is given up without holding memory or
// the exit.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TinyHttpServer.h"

TEST(TheQorvaneRadio, AStartAndStopWithoutAChangeLeaveTheUsersStationsByteForByte) {
  PlayerFolders folders;
  QDir().mkpath(folders.dataDir());
  const QByteArray stations =
      "[--- Your Favorite Radio Stations ---]\r\nOld Favourite=" +
      folders.data(QStringLiteral("FavoriteRadioStations/old.pls")).toUtf8() +
      "\r\n[Jazz]\r\nBlue=" + folders.data(QStringLiteral("Radiostations/Jazz/b.pls")).toUtf8() + "\r\n";
  writeText(folders.data(QStringLiteral("RadioStations.ini")), stations);

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  // The tree is built at the window's first showing.
  ASSERT_TRUE(player.waitUntilMainThreadSettles(300));
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());
  EXPECT_EQ(readText(folders.data(QStringLiteral("RadioStations.ini"))), stations);
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("HandleRadioStations")));
}

namespace {

// A user station list naming one station at the url, remembered as the one played last, with the
// radio panel shown: the start reconnects it.
void rememberStation(const PlayerFolders& folders, const QString& url) {
  const QString playlist = folders.data(QStringLiteral("Radiostations/Test/station.pls"));
  writeText(playlist, "[playlist]\r\nFile1=" + url.toUtf8() + "\r\n");
  writeText(folders.data(QStringLiteral("RadioStations.ini")),
            "[Test]\r\nStation=" + playlist.toUtf8() + "\r\n");
  writeText(folders.data(QStringLiteral("TheQorvane.ini")),
            "[TMainForm]\r\nradioPanel_Visible=true\r\nPlayingRadio=Station\r\nShowSplash=0\r\n");
}

}  // namespace

TEST(TheQorvaneRadio, TheStationPlayedLastReconnectsAtTheStartAndIsKept) {
  TinyHttpServer server;
  TinyHttpServer::Resource station;
  station.body = fixtures::makeMp3(30);
  station.bytesPerSecond = 16000;
  station.burstBytes = 16000 * 12;
  server.add("/station.mp3", station);
  PlayerFolders folders;
  QDir().mkpath(folders.dataDir());
  rememberStation(folders, server.url("/station.mp3"));

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server.requests("/station.mp3") > 0; }, PlayerProcess::kTimeoutMs));
  QTest::qWait(1000);
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly());
  const QString log = logText(folders);
  EXPECT_TRUE(log.contains(QStringLiteral("PlayRadio: stream created"))) << qPrintable(log.right(3000));
  EXPECT_TRUE(readText(folders.data(QStringLiteral("TheQorvane.ini"))).contains("PlayingRadio=Station"));
}

TEST(TheQorvaneRadio, AStopWhileAStationConnectsEndsWithinTwoSeconds) {
  TinyHttpServer server;
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server.add("/silent.mp3", silent);
  PlayerFolders folders;
  QDir().mkpath(folders.dataDir());
  rememberStation(folders, server.url("/silent.mp3"));

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  // Connecting: the server holds the request and never answers (the time-out is ten seconds).
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("/silent.mp3") > 0; }, PlayerProcess::kTimeoutMs));
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(player.stop(5000));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_TRUE(player.exitedCleanly());
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("TRadioThread Done")));
}

namespace {

// Polls until `value` has not changed for `quietMs`, or the time-out passed; false then.
template <typename Value>
bool waitUntilSteady(Value value, int quietMs) {
  QElapsedTimer total;
  total.start();
  auto last = value();
  QElapsedTimer steady;
  steady.start();
  while (total.elapsed() < PlayerProcess::kTimeoutMs * 3) {
    QTest::qWait(50);
    const auto now = value();
    if (now != last) {
      last = now;
      steady.restart();
    } else if (steady.elapsed() >= quietMs) {
      return true;
    }
  }
  return false;
}

// The player's peak memory once it is up and its window has settled, with nothing playing.
qint64 plainStartPeak() {
  PlayerFolders folders;
  QDir().mkpath(folders.dataDir());
  writeText(folders.data(QStringLiteral("TheQorvane.ini")), "[TMainForm]\r\nShowSplash=0\r\n");
  PlayerProcess player(folders, {});
  if (!player.start() || !player.waitUntilUp() || !player.waitUntilMainThreadSettles(300)) return -1;
  const qint64 peak = player.peakMemoryBytes();
  player.stop();
  return peak;
}

}  // namespace

// A station that answers and then sends endless zeros: FFmpeg takes it for MP3 by its name and
// searches the zeros for frames. The open stops at its budget, the log says so, the memory stays
// within 64 MiB of a plain start and the stop ends the player within two seconds.
TEST(TheQorvaneRadio, AStationOfEndlessZerosIsGivenUpWithinItsBudget) {
  const qint64 plainPeak = plainStartPeak();
  ASSERT_GT(plainPeak, 0);
  TinyHttpServer server;
  TinyHttpServer::Resource zeros;
  zeros.body = QByteArray(64 * 1024, '\0');
  zeros.repeatBody = true;
  server.add("/zeros.mp3", zeros);
  PlayerFolders folders;
  QDir().mkpath(folders.dataDir());
  rememberStation(folders, server.url("/zeros.mp3"));

  PlayerProcess player(folders, {});
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitUntilUp());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.bytesSent("/zeros.mp3") > 0; }, PlayerProcess::kTimeoutMs));
  // Given up: nothing more is read.
  ASSERT_TRUE(waitUntilSteady([&] { return server.bytesSent("/zeros.mp3"); }, 1000));
  EXPECT_LE(server.bytesSent("/zeros.mp3"), 32 * 1024 * 1024);
  EXPECT_LE(player.peakMemoryBytes() - plainPeak, 64 * 1024 * 1024);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(player.stop(5000));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_TRUE(player.exitedCleanly());
  const QString log = logText(folders);
  EXPECT_TRUE(log.contains(
      QStringLiteral(" Error   Audio: open of \"%1\" read its limit without finding audio; stopped")
          .arg(server.url("/zeros.mp3"))))
      << qPrintable(log.right(3000));
}
