// The real program's remote control, driven the way a phone on the venue's
// network drives it: the server answers once the player is ready, refuses a
// browser, ends with the player on SIGTERM, and a port already taken leaves
// the player running without it. A phone lists the artists, queues a song,
// hears it pushed and started, moves the volume and skips the song.

#include <QRegularExpression>
#include <QTcpServer>

#include "platform/tags/TagFile.h"
#include "tests/app/RemotePlayerRun.h"

namespace {

class TheQorvaneRemote : public RemotePlayerRun {
 protected:
  void SetUp() override {
    RemotePlayerRun::SetUp();
    writeRootAndSettings({QStringLiteral("Alive.mp3")}, remoteSettings());
  }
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
    EXPECT_EQ(client.received, "GetQueue\r\n;EMPTY;\r\n;DONE;");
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

// One request and its whole reply.
QByteArray ask(RawClient& client, const QByteArray& request) {
  client.received.clear();
  if (!client.send(request + ";DONE;")) return "not sent";
  if (!client.readUntil(";DONE;")) return "no reply: " + client.received;
  return client.received;
}

TEST_F(TheQorvaneRemote, APhoneListsArtistsQueuesASongHearsItStartMovesTheVolumeAndSkipsIt) {
  const QString music = folders.root() + QStringLiteral("/music");
  QFile::remove(music + QStringLiteral("/Alive.mp3"));
  const struct {
    const char* file;
    const char* artist;
    const char* title;
  } songs[] = {{"one.mp3", "Zed Rivers", "Harbour"},
               {"two.mp3", "Amber Coast", "Tide"},
               {"three.mp3", "Night Owls", "Lamp"}};
  for (const auto& song : songs) {
    const QString path = music + QLatin1Char('/') + QLatin1String(song.file);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Long enough to be still playing when the phone skips it.
    file.write(fixtures::makeMp3(120));
    file.close();
    TagFile tags(path);
    ASSERT_TRUE(tags.isOpen());
    tags.setArtist(QLatin1String(song.artist));
    tags.setAlbum(QStringLiteral("Shore"));
    tags.setTitle(QLatin1String(song.title));
    ASSERT_TRUE(tags.save());
  }
  PlayerProcess player(folders, {});
  ASSERT_TRUE(startReady(player)) << qPrintable(player.standardError());
  RawClient phone(port);
  ASSERT_TRUE(phone.connected());

  const QByteArray artists = ask(phone, "GetArtists;3");
  EXPECT_TRUE(
      QRegularExpression(
          QStringLiteral("^GetArtists\r\n[0-9]+\r\n0\r\nAmber Coast\r\nNight Owls\r\nZed Rivers\r\n;DONE;$"))
          .match(QString::fromUtf8(artists))
          .hasMatch())
      << artists.constData();

  const QByteArray path = (music + QStringLiteral("/two.mp3")).toUtf8();
  const QByteArray row = "Amber Coast;Shore;Tide;" + path + ";";
  phone.received.clear();
  ASSERT_TRUE(phone.send("AddToQueue;Amber Coast;Shore;Tide;" + path + ";DONE;"));
  // The reply, the pushed queue, and once it starts the pushed playing song.
  ASSERT_TRUE(phone.readUntil("GetNowPlayingSong\r\n" + row, 1, kReadyWaitMs)) << phone.received.constData();
  EXPECT_TRUE(phone.received.startsWith("AddToQueue\r\nCommand done;DONE;")) << phone.received.constData();
  EXPECT_TRUE(phone.received.contains("GetQueue\r\nAmber Coast;Shore;1. Tide;" + path + "\r\n;DONE;"));

  EXPECT_EQ(ask(phone, "ChangeVolume;55"), "ChangeVolume\r\n;DONE;");
  EXPECT_EQ(ask(phone, "GetVolume"), "GetVolume\r\n55;DONE;");

  phone.received.clear();
  ASSERT_TRUE(phone.send("Command;PlayNextSong;DONE;"));
  // The song ends: the playing song pushed next is no longer it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        phone.idle(10);
        const qsizetype last = phone.received.lastIndexOf("GetNowPlayingSong\r\n");
        return last >= 0 && phone.received.indexOf(";DONE;", last) > 0 &&
               phone.received.indexOf(row, last) < 0;
      },
      kReadyWaitMs))
      << phone.received.constData();

  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  const QString log = logText(folders);
  for (const QString& request :
       {QStringLiteral("GetArtists;3"), QStringLiteral("ChangeVolume;55"),
        QStringLiteral("Command;PlayNextSong"),
        QStringLiteral("AddToQueue;Amber Coast;Shore;Tide;") + QString::fromUtf8(path)}) {
    EXPECT_TRUE(log.contains(QStringLiteral("Remote(127.0.0.1): Handling command(%1)").arg(request)))
        << qPrintable(request);
  }
}

}  // namespace
