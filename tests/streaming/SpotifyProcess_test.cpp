// The running player with the streaming service switched on: the shipped
// build has none, logs so once and still stops at once; with the simulated
// service named, the login at ready lists the own playlist and a phone queues
// one of its songs, which then streams.

#include <QElapsedTimer>

#include "tests/app/RemotePlayerRun.h"

namespace {

class StreamingPlayer : public RemotePlayerRun {
 protected:
  void SetUp() override {
    RemotePlayerRun::SetUp();
    writeRootAndSettings({QStringLiteral("Alive.mp3")},
                         remoteSettings() + "[Spotify]\r\nEnabled=1\r\nUsername=guest\r\nPassword=secret\r\n");
  }

  void start(PlayerProcess& player) {
    player.setEnvironmentValue(QStringLiteral("QORVANE_AUDIO"), QStringLiteral("null"));
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitUntilUp());
  }

  // The simulated service with the account's own playlist and more of the catalogue.
  void startWithTheSimulatedService(PlayerProcess& player) {
    const QString catalogue = folders.root() + QStringLiteral("/catalogue.txt");
    writeText(catalogue, "user\tguest\tsecret\n"
                         "track\t3\tHarbour Lights\tThe Sim Band\tDocks\t2004\t3\t60000\t80\t1\t\n"
                         "track\t4\tLow Tide\tThe Sim Band\tDocks\t2004\t4\t60000\t80\t1\t\n"
                         "track\t9\tHarbour Nights\tThe Sim Band\tPiers\t2005\t1\t60000\t100\t1\t\n"
                         "track\t10\tHarbour Dawn\tThe Sim Band\tPiers\t2005\t2\t60000\t80\t1\t\n"
                         "playlist\tThe Qorvane\t3,4\n");
    player.setEnvironmentValue(QStringLiteral("QORVANE_STREAMING_BACKEND"),
                               QStringLiteral(QORVANE_SIM_STREAMING_MODULE));
    player.setEnvironmentValue(QStringLiteral("QORVANE_SIM_STREAMING_CATALOGUE"), catalogue);
    start(player);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); }, kReadyWaitMs));
  }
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
  PlayerProcess player(folders, {});
  startWithTheSimulatedService(player);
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

// A phone's streaming search answers at once with its echo line and later, unasked, with the songs
// by rating then title (artists as the library shows them); they are that phone's to queue or play,
// not another's.
TEST_F(StreamingPlayer, APhoneSearchesTheStreamingServiceAndPlaysAResult) {
  PlayerProcess player(folders, {});
  startWithTheSimulatedService(player);
  RawClient phone(port);
  RawClient other(port, "127.0.0.2");
  ASSERT_TRUE(phone.connected() && other.connected());
  // Logged in shortly after ready: until then the search is refused with an empty body.
  QByteArray pushed;
  for (int attempt = 0; attempt < 100 && pushed.isEmpty(); ++attempt) {
    phone.received.clear();
    ASSERT_TRUE(phone.send("Search;s harbour;DONE;"));
    ASSERT_TRUE(phone.readUntil("Search\r\n"));
    phone.idle(50);
    if (phone.received.startsWith("Search\r\n;DONE;")) {
      QTest::qWait(100);
      continue;
    }
    ASSERT_TRUE(phone.readUntil("SpotifySearchResultReady\r\n", 1, kReadyWaitMs)) << phone.received.constData();
    ASSERT_TRUE(phone.readUntil(";DONE;", 1, kReadyWaitMs));
    pushed = phone.received;
  }
  ASSERT_FALSE(pushed.isEmpty());
  EXPECT_TRUE(pushed.startsWith("Search\r\nSpotifySearchResultReady\r\n")) << pushed.constData();
  EXPECT_TRUE(pushed.endsWith("SpotifySearchResultReady\r\n"
                              "Sim Band, The;Piers;Harbour Nights;sim:track:9\r\n"
                              "Sim Band, The;Piers;Harbour Dawn;sim:track:10\r\n"
                              "Sim Band, The;Docks;Harbour Lights;sim:track:3\r\n;DONE;"))
      << pushed.constData();

  EXPECT_EQ(other.ask("AddToQueue;sim:track:10"), "AddToQueue\r\nError: Song not found!;DONE;");
  EXPECT_EQ(phone.ask("AddToQueue;sim:track:10"), "AddToQueue\r\nCommand done;DONE;");
  phone.received.clear();
  EXPECT_EQ(phone.ask("PlaySongNow;sim:track:9"), "PlaySongNow\r\nCommand done;DONE;");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        phone.idle(10);
        return phone.received.contains("GetNowPlayingSong\r\nSim Band, The;Piers;Harbour Nights;sim:track:9;");
      },
      kReadyWaitMs))
      << phone.received.constData();

  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
}

TEST_F(StreamingPlayer, ARemoteStreamingSearchWithoutAServiceGetsAnEmptyReply) {
  PlayerProcess player(folders, {});
  start(player);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); }, kReadyWaitMs));
  RawClient phone(port);
  EXPECT_EQ(phone.ask("Search;s harbour"), "Search\r\n;DONE;");
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
}

}  // namespace
