// The real program driven by a phone on the venue's network: it lists the
// saved playlists and queues one shuffled, plays a song at once and sends its
// embedded cover, and refuses a playlist name that would leave the playlists
// folder.

#include <QBuffer>
#include <QDateTime>
#include <QImage>

#include "platform/tags/TagFile.h"
#include "tests/app/RemotePlayerRun.h"

namespace {

class TheQorvaneRemotePlaylists : public RemotePlayerRun {
 protected:
  void SetUp() override {
    RemotePlayerRun::SetUp();
    writeRootAndSettings({}, remoteSettings() + "[PropertyList]\r\n____Show embedded cover images_On=1\r\n");
    music = folders.root() + QStringLiteral("/music");
    QImage cover(500, 300, QImage::Format_RGB32);
    cover.fill(QColor(200, 20, 20));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "JPG");
    const struct {
      const char* file;
      const char* title;
      bool withCover;
    } songs[] = {{"one.mp3", "Harbour", true}, {"two.mp3", "Tide", false}, {"three.mp3", "Lamp", false}};
    for (const auto& song : songs) {
      const QString path = music + QLatin1Char('/') + QLatin1String(song.file);
      writeText(path, fixtures::makeMp3(120));
      TagFile tags(path);
      ASSERT_TRUE(tags.isOpen());
      tags.setArtist(QStringLiteral("Zed Rivers"));
      tags.setAlbum(QStringLiteral("Shore"));
      tags.setTitle(QLatin1String(song.title));
      if (song.withCover) {
        ASSERT_TRUE(tags.setFrontCover(jpeg));
      }
      ASSERT_TRUE(tags.save());
    }
    QDir().mkpath(folders.data(QStringLiteral("playlists")));
    writeText(folders.data(QStringLiteral("playlists/Party.qvp")), "Music;;two.mp3\r\nMusic;;three.mp3\r\n");
    writeText(folders.data(QStringLiteral("playlists/chill.qvp")), "Music;;one.mp3\r\n");
  }

  // Waits for a pushed playing song of path; false when none came.
  static bool nowPlayingPushed(RawClient& phone, const QString& path) {
    return QTest::qWaitFor(
        [&] {
          phone.idle(10);
          const qsizetype last = phone.received.lastIndexOf("GetNowPlayingSong\r\n");
          return last >= 0 && phone.received.indexOf(path.toUtf8() + ";", last) > 0;
        },
        kReadyWaitMs);
  }

  // Milliseconds on the player's own clock (its log's stamps) from the last line holding from to
  // the last holding to after it; -1 when either is missing.
  static qint64 loggedMsBetween(const QString& log, const QString& from, const QString& to) {
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    QDateTime start, end;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
      if (line.contains(from)) {
        start = QDateTime::fromString(line.left(format.size()), format);
        end = QDateTime();
      } else if (start.isValid() && line.contains(to)) {
        end = QDateTime::fromString(line.left(format.size()), format);
      }
    }
    return start.isValid() && end.isValid() ? start.msecsTo(end) : -1;
  }

  QString music;
};

TEST_F(TheQorvaneRemotePlaylists, APhoneQueuesAPlaylistPlaysASongAtOnceAndGetsItsCover) {
  PlayerProcess player(folders, {});
  ASSERT_TRUE(startReady(player)) << qPrintable(player.standardError());
  RawClient phone(port);
  ASSERT_TRUE(phone.connected());

  EXPECT_EQ(replyTo(phone, "GetPlaylists"), "GetPlaylists\r\nchill\r\nParty\r\n;DONE;");
  EXPECT_EQ(replyTo(phone, "GetNowPlayingCover"), "GetNowPlayingCover\r\n;DONE;");
  EXPECT_EQ(replyTo(phone, "PlayAllInPlaylist;Party;Shuffle"), "PlayAllInPlaylist\r\nCommand done;DONE;");
  // One of the playlist's songs starts, the other waits in the queue.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        phone.idle(10);
        return phone.received.contains("GetNowPlayingSong\r\nZed Rivers;Shore;");
      },
      kReadyWaitMs))
      << phone.received.constData();
  const QByteArray queue = replyTo(phone, "GetQueue");
  EXPECT_TRUE(queue.contains("/two.mp3") || queue.contains("/three.mp3")) << queue.constData();

  const QString harbour = music + QStringLiteral("/one.mp3");
  // A push queued before the request (the queue changed as the playlist's song started) is
  // answered first: the reply is picked out of what comes.
  EXPECT_EQ(replyTo(phone, "PlaySongNow;Zed Rivers;Shore;Harbour;" + harbour.toUtf8()),
            "PlaySongNow\r\nCommand done;DONE;");
  ASSERT_TRUE(nowPlayingPushed(phone, harbour)) << phone.received.constData();

  const QByteArray cover = replyTo(phone, "GetNowPlayingCover");
  ASSERT_TRUE(cover.startsWith("GetNowPlayingCover\r\n\xFF\xD8")) << cover.left(60).constData();
  const QImage sent = QImage::fromData(cover.mid(20, cover.size() - 26), "JPG");
  EXPECT_EQ(sent.size(), QSize(270, 270));
  EXPECT_GT(qRed(sent.pixel(135, 135)), 150);
  EXPECT_LT(qGreen(sent.pixel(135, 135)), 60);

  EXPECT_EQ(replyTo(phone, "GetSongsInPlaylist;../x"), "GetSongsInPlaylist\r\n../x\r\n;DONE;");

  ASSERT_TRUE(player.stop());
  EXPECT_TRUE(player.exitedCleanly()) << qPrintable(player.standardError());
  const QString log = logText(folders);
  // The one-second tick plays it: within two of them, timed on the player's clock, so that a busy
  // machine's delays in the phone's polling and the pushes ahead of the reply do not count.
  const qint64 toStart = loggedMsBetween(log, QStringLiteral("Handling command(PlaySongNow;"),
                                         QStringLiteral("PlaySong: ") + harbour);
  EXPECT_GE(toStart, 0);
  EXPECT_LT(toStart, 2500);
  EXPECT_TRUE(log.contains(QStringLiteral("Remote(127.0.0.1) Playlist name refused <../x>")));
  EXPECT_TRUE(log.contains(QStringLiteral("Remote(127.0.0.1) Sending buffer of size=<")));
  EXPECT_TRUE(QFileInfo(folders.data(QStringLiteral("iphoneCover.jpg"))).size() > 0);
}

}  // namespace
