// The running player with the streaming service switched on: the shipped
// build has none, logs so once and still stops at once; with the simulated
// service named, the login at ready lists the own playlist and a phone queues
// one of its songs, which then streams. A backend named that is no library
// file is refused before it is opened, and one that does not return from a
// call does not hold up the exit.

#include <sys/stat.h>

#include <QElapsedTimer>

#include "core/ProcessValues.h"
#include "platform/streaming/StreamingBackend.h"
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
  void startWithTheSimulatedService(PlayerProcess& player, const QString& faults = {}) {
    if (!faults.isEmpty()) player.setEnvironmentValue(QStringLiteral("QORVANE_SIM_STREAMING_FAULTS"), faults);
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

// The service's thread is inside a call that does not return for a minute
// when SIGTERM comes: the exit waits for it no longer than its bound, saves
// the settings and ends with 0.
TEST_F(StreamingPlayer, AServiceCallThatDoesNotReturnHoldsUpTheExitNoLongerThanItsBound) {
  // What the exit's saving and the process's end take beside the wait, on a busy machine.
  constexpr int kSavingMs = 1500;
  PlayerProcess player(folders, {});
  startWithTheSimulatedService(player, QStringLiteral("slow-calls"));
  const QByteArray before = readText(folders.data(QStringLiteral("TheQorvane.ini")));
  ASSERT_TRUE(player.waitUntilMainThreadSettles(300));
  const qint64 peak = player.peakMemoryBytes();
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(player.stop(kExitThreadWaitMs + kSavingMs)) << "no exit within the bound";
  RecordProperty("ExitMs", int(clock.elapsed()));
  RecordProperty("PeakMemoryBytes", QString::number(peak).toStdString());
  EXPECT_GE(clock.elapsed(), kExitThreadWaitMs - 100);  // it did wait: the thread was in the call
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  const QString log = logText(folders);
  EXPECT_TRUE(log.contains(QStringLiteral("EndSpotifyThread: The streaming thread did not end within %1 ms")
                               .arg(kExitThreadWaitMs)))
      << qPrintable(log.right(3000));
  // Saved after the wait: the settings the ready steps wrote, and the version of the exit.
  const QByteArray after = readText(folders.data(QStringLiteral("TheQorvane.ini")));
  EXPECT_TRUE(after.contains(configVersionLine())) << after.constData();
  EXPECT_TRUE(after.contains("Username=guest")) << after.constData();
  EXPECT_TRUE(before.contains("Username=guest"));
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Exit")));
}

// A backend named that would block the start in the loader (a FIFO, a device)
// or fill the memory (a huge file) is refused before it is opened, with a log
// line; the player runs without the service and stops cleanly.
TEST_F(StreamingPlayer, ABackendThatIsNoLibraryFileIsRefusedBeforeItIsOpened) {
  const QString fifo = folders.root() + QStringLiteral("/fifo.so");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = folders.root() + QStringLiteral("/zero.so");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  const QString huge = folders.root() + QStringLiteral("/huge.so");
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxStreamingBackendBytes + 1));  // sparse: no disk taken
  }
  const struct Case {
    QString path;
    QString reason;
  } cases[] = {{fifo, QStringLiteral("not a regular file")},
               {device, QStringLiteral("not a regular file")},
               {huge, QStringLiteral("more than %1").arg(kMaxStreamingBackendBytes)}};
  // Each run starts from the settings of a first run, and ends its own first run at ready.
  const QByteArray firstRunSettings = readText(folders.data(QStringLiteral("TheQorvane.ini")));
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.path));
    QFile::remove(folders.data(QStringLiteral("log.sil")));
    writeText(folders.data(QStringLiteral("TheQorvane.ini")), firstRunSettings);
    PlayerProcess player(folders, {});
    player.setEnvironmentValue(QStringLiteral("QORVANE_STREAMING_BACKEND"), c.path);
    start(player);
    // The login at ready makes the session, and with it chooses the backend.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); },
                                kReadyWaitMs));
    ASSERT_TRUE(player.waitUntilMainThreadSettles(300));
    ASSERT_TRUE(player.stop());
    EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
    const QString log = logText(folders);
    const QString refusal = QStringLiteral("Spotify: streaming backend <%1> not loaded: ").arg(c.path);
    const qsizetype at = log.indexOf(refusal);
    ASSERT_GE(at, 0) << qPrintable(log.right(3000));
    EXPECT_TRUE(log.mid(at, log.indexOf(QLatin1Char('\n'), at) - at).contains(c.reason))
        << qPrintable(log.mid(at, 300));
  }
}

}  // namespace
