// The running player with the streaming service switched on: the shipped
// build has none, logs so once and still stops at once; with the simulated
// service named, the login at ready lists the own playlist and a phone queues
// one of its songs, which then streams.

#include <QElapsedTimer>
#include <QTcpServer>

#include "tests/app/ReadyPlayerRun.h"
#include "tests/network/RawClient.h"

namespace {

quint16 freePort() {
  QTcpServer probe;
  return probe.listen(QHostAddress::Any, 0) ? probe.serverPort() : 0;
}

class StreamingPlayer : public ReadyPlayerRun {
 protected:
  void SetUp() override {
    port = freePort();
    ASSERT_NE(port, 0);
    ship({QStringLiteral("skins/Retro.zip"), QStringLiteral("Icons.zip")});
    writeRootAndSettings({QStringLiteral("Alive.mp3")},
                         "[Remote Controller]\r\nPort=" + QByteArray::number(port) +
                             "\r\n[Spotify]\r\nEnabled=1\r\nUsername=guest\r\nPassword=secret\r\n");
  }

  void start(PlayerProcess& player) {
    player.setEnvironmentValue(QStringLiteral("QORVANE_AUDIO"), QStringLiteral("null"));
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitUntilUp());
  }


  quint16 port = 0;
};

TEST_F(StreamingPlayer, TheShippedBuildLogsInAtReadyFailsAtOnceAndStops) {
  PlayerProcess player(folders, {});
  start(player);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); }, kReadyWaitMs));
  // The failure is at hand long before a 40 s login would give up.
  QTest::qWait(1500);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(player.stop());
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  const QString log = logText(folders);
  EXPECT_EQ(log.count(QStringLiteral("Spotify: no streaming service in this build")), 1) << qPrintable(log);
  EXPECT_TRUE(log.contains(QStringLiteral("Spotify: Logging in <guest>")));
  EXPECT_TRUE(log.contains(QStringLiteral("Spotify: Login failed")));
  EXPECT_LT(log.indexOf(QStringLiteral("Application Ready")), log.indexOf(QStringLiteral("Spotify: Logging in")));
}

TEST_F(StreamingPlayer, APhoneQueuesAStreamedSongOfTheOwnPlaylist) {
  const QString catalogue = folders.root() + QStringLiteral("/catalogue.txt");
  writeText(catalogue, "user\tguest\tsecret\n"
                       "track\t3\tHarbour Lights\tThe Sim Band\tDocks\t2004\t3\t60000\t80\t1\t\n"
                       "track\t4\tLow Tide\tThe Sim Band\tDocks\t2004\t4\t60000\t80\t1\t\n"
                       "playlist\tThe Qorvane\t3,4\n");
  PlayerProcess player(folders, {});
  player.setEnvironmentValue(QStringLiteral("QORVANE_STREAMING_BACKEND"), QStringLiteral(QORVANE_SIM_STREAMING_MODULE));
  player.setEnvironmentValue(QStringLiteral("QORVANE_SIM_STREAMING_CATALOGUE"), catalogue);
  start(player);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); }, kReadyWaitMs));
  RawClient phone(port);
  ASSERT_TRUE(phone.connected());
  // The own playlist reaches the library shortly after the login at ready.
  bool queued = false;
  for (int attempt = 0; attempt < 100 && !queued; ++attempt) {
    phone.received.clear();
    ASSERT_TRUE(phone.send("AddToQueue;The Sim Band;Docks;Harbour Lights;sim:track:3;DONE;"));
    ASSERT_TRUE(phone.readUntil(";DONE;"));
    queued = phone.received.startsWith("AddToQueue\r\nCommand done;DONE;");
    if (!queued) QTest::qWait(100);
  }
  ASSERT_TRUE(queued) << phone.received.constData();
  ASSERT_TRUE(phone.readUntil("GetNowPlayingSong\r\n", 1, kReadyWaitMs)) << phone.received.constData();
  EXPECT_TRUE(phone.received.contains("sim:track:3")) << phone.received.constData();
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  const QString log = logText(folders);
  EXPECT_TRUE(log.contains(QStringLiteral("Spotify: Logged in"))) << qPrintable(log);
  EXPECT_TRUE(log.contains(QStringLiteral("SpotifyData: Stream now playing"))) << qPrintable(log);
}

}  // namespace
