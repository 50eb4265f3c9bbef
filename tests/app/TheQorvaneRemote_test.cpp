// The real program's remote control, driven the way a phone on the venue's
// network drives it: the server answers once the player is ready, refuses a
// browser, ends with the player on SIGTERM, and a port already taken leaves
// the player running without it.

#include <QTcpServer>

#include "tests/app/ReadyPlayerRun.h"
#include "tests/network/RawClient.h"

namespace {

quint16 freePort() {
  QTcpServer probe;
  return probe.listen(QHostAddress::Any, 0) ? probe.serverPort() : 0;
}

class TheQorvaneRemote : public ReadyPlayerRun {
 protected:
  void SetUp() override {
    port = freePort();
    ASSERT_NE(port, 0);
    ship({QStringLiteral("skins/Retro.zip"), QStringLiteral("Icons.zip")});
    writeRootAndSettings({QStringLiteral("Alive.mp3")},
                         "[Remote Controller]\r\nPort=" + QByteArray::number(port) + "\r\n");
  }

  // Started and ready: the ready steps have ended the first run on disk, after the server started.
  bool startReady(PlayerProcess& player) {
    return player.start() && player.waitUntilUp() &&
           QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); },
                           kReadyWaitMs);
  }

  quint16 port = 0;
};

TEST_F(TheQorvaneRemote, AnswersOnceReadyRefusesABrowserAndEndsWithThePlayer) {
  PlayerProcess player(folders, {});
  ASSERT_TRUE(startReady(player)) << qPrintable(player.standardError());

  const QList<QList<QByteArray>> ways = {{"GetQueue;DONE;"}, {"GetQu", "eue;DONE;"}};
  for (const QList<QByteArray>& writes : ways) {
    RawClient client(port);
    ASSERT_TRUE(client.connected());
    for (const QByteArray& write : writes) {
      ASSERT_TRUE(client.send(write));
      client.idle(20);
    }
    ASSERT_TRUE(client.readUntil(";DONE;"));
    EXPECT_EQ(client.received, "GetQueue\r\n;DONE;");
  }

  RawClient browser(port);
  ASSERT_TRUE(browser.send("GET / HTTP/1.1\r\nHost: player\r\n\r\n"));
  EXPECT_TRUE(browser.waitClosed());
  EXPECT_TRUE(browser.received.isEmpty());
  EXPECT_TRUE(player.running());

  // A client connected with a request in flight does not hold up the exit.
  RawClient client(port);
  ASSERT_TRUE(client.send("GetQueue;DONE;"));
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  const QString log = logText(folders);
  EXPECT_TRUE(log.contains(QStringLiteral("Remote: Created. Ip=<"))) << qPrintable(log);
  EXPECT_TRUE(log.contains(QStringLiteral(">, Port=<%1>").arg(port)));
  EXPECT_TRUE(log.contains(QStringLiteral("Remote: Client connected. Ip=<127.0.0.1>")));
  EXPECT_TRUE(log.contains(QStringLiteral("Remote: Dropping client. Ip=<127.0.0.1>, reason=<HTTP request>")));
  EXPECT_TRUE(log.contains(QStringLiteral("Remote: Destroyed. Ip=<")));
  EXPECT_TRUE(log.contains(QStringLiteral("CleanUp done")));
  EXPECT_LT(log.indexOf(QStringLiteral("Remote: Destroyed.")), log.indexOf(QStringLiteral("CleanUp done")));
}

TEST_F(TheQorvaneRemote, APortAlreadyTakenIsLoggedAndThePlayerRunsOn) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::Any, port));
  PlayerProcess player(folders, {});
  ASSERT_TRUE(startReady(player)) << qPrintable(player.standardError());
  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("GetRemoteController: RemoteControl NOT created! <")));
}

}  // namespace
