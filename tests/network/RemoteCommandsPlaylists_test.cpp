// The remote commands that play at once or next, send the playing cover,
// search, and read and queue playlists: exact bytes through the command frame,
// with the player faked.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <cstdlib>

#include "network/remote/RemoteCommandFrame.h"
#include "platform/log/Log.h"
#include "tests/network/FakeRemoteTargets.h"
#include "tests/network/RecordingRemoteClient.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Artist and album are the same for each song, so the tests tell them apart by title, path and
// rating.
TSongPtr playlistSong(const QString& title, const QString& path, int rating = 3) {
  return std::make_shared<TSong>(title, QStringLiteral("Nova"), QStringLiteral("Gold"), path, QStringLiteral("Pop"),
                                 QStringLiteral("2004"), QStringLiteral("1"), QStringLiteral("Music"), 180, rating);
}

class RemotePlayAndPlaylists : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::memory().clear();
    a = playlistSong(QStringLiteral("Night Train"), QStringLiteral("/m/a.mp3"));
    b = playlistSong(QStringLiteral("Bright"), QStringLiteral("/m/b.mp3"));
    c = playlistSong(QStringLiteral("midnight"), QStringLiteral("/m/c.mp3"));
    // Matches a search for "night" by its artist alone, and its empty title has to sort ahead of
    // the others.
    untitled = std::make_shared<TSong>(QString(), QStringLiteral("Night Owls"), QStringLiteral("Gold"),
                                       QStringLiteral("/m/untitled.mp3"), QStringLiteral("Pop"),
                                       QStringLiteral("2004"), QStringLiteral("1"), QStringLiteral("Music"), 180, 3);
    targets.library = {a, b, c, untitled};
    QDir().mkpath(data.file(QStringLiteral("playlists")));
  }

  // Runs one request through a new frame and returns the whole reply. The client is replaced each
  // time, so its pieces belong to the last request, while the targets keep their state from one
  // call to the next. The address decides whose streaming results the command sees.
  QByteArray ask(const QString& request, const QString& address = QStringLiteral("10.0.0.9")) {
    client = RecordingRemoteClient(address);
    RemoteCommandFrame(&targets).OnHandleCommand(client, request);
    EXPECT_TRUE(targets.LockFree()) << qPrintable(request);
    return client.all();
  }
  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }
  // The row as search and playlist replies send it: artist, album, title, path. GetSongs sends
  // just title and path.
  static QByteArray row(const TSongPtr& song) {
    return (song->GetArtist() + ";" + song->GetAlbum() + ";" + song->GetTitle() + ";" + song->GetFileName() + "\r\n")
        .toUtf8();
  }

  ScopedDataDir data;
  FakeRemoteTargets targets;
  RecordingRemoteClient client;
  TSongPtr a, b, c, untitled;
};


}  // namespace

TEST_F(RemotePlayAndPlaylists, PlaySongNowAndPlayAsNextFindTheSongInLibraryQueueAndResults) {
  // Neither in the library nor among the results, so the queue lookup alone can find it.
  const TSongPtr queuedOnly = playlistSong(QStringLiteral("Queued"), QStringLiteral("/q/only.mp3"));
  const TSongPtr result = playlistSong(QStringLiteral("Streamed"), QStringLiteral("sim:track:3"));
  targets.clientResults.insert(QStringLiteral("10.0.0.9"), {result});

  // The fields before the path match no song, yet the request succeeds: the path, as the last
  // field, decides.
  EXPECT_EQ(ask(QStringLiteral("PlaySongNow;A;B;T;/m/a.mp3")), "PlaySongNow\r\nCommand done;DONE;");
  EXPECT_EQ(targets.playRightAway, a);
  EXPECT_EQ(ask(QStringLiteral("PlaySongNow;A;B;T;/m/none.mp3")), "PlaySongNow\r\nError: Song not found!;DONE;");
  // A failed lookup must leave the song chosen before in place.
  EXPECT_EQ(targets.playRightAway, a);

  // A queued song leaves the queue to be played at once.
  targets.queue = {b, queuedOnly, c};
  EXPECT_EQ(ask(QStringLiteral("PlaySongNow;Q;/q/only.mp3")), "PlaySongNow\r\nCommand done;DONE;");
  EXPECT_EQ(targets.playRightAway, queuedOnly);
  EXPECT_EQ(targets.queue, (QList<TSongPtr>{b, c}));

  // Only this client's own results count.
  EXPECT_EQ(ask(QStringLiteral("PlaySongNow;S;sim:track:3"), QStringLiteral("10.0.0.8")),
            "PlaySongNow\r\nError: Song not found!;DONE;");
  EXPECT_EQ(ask(QStringLiteral("PlaySongNow;S;sim:track:3")), "PlaySongNow\r\nCommand done;DONE;");
  EXPECT_EQ(targets.playRightAway, result);

  targets.queue = {b, a, c};
  // The song is already third in the queue and has to move to the front, not appear twice.
  EXPECT_EQ(ask(QStringLiteral("PlayAsNextSong;N;G;M;/m/c.mp3")), "PlayAsNextSong\r\nCommand done;DONE;");
  EXPECT_EQ(targets.queue, (QList<TSongPtr>{c, b, a}));
  targets.queue = {b};
  // This song comes from the library and was not queued, so it is added ahead of b.
  EXPECT_EQ(ask(QStringLiteral("PlayAsNextSong;/m/a.mp3")), "PlayAsNextSong\r\nCommand done;DONE;");
  EXPECT_EQ(targets.queue, (QList<TSongPtr>{a, b}));
  EXPECT_EQ(ask(QStringLiteral("PlayAsNextSong;/m/none.mp3")), "PlayAsNextSong\r\nError: Song not found!;DONE;");
}

TEST_F(RemotePlayAndPlaylists, TheNowPlayingCoverIsAJpegOfTheRemoteSize) {
  // With no playing song, and below with a song that has no cover, the body is empty and no error
  // is sent.
  EXPECT_EQ(ask(QStringLiteral("GetNowPlayingCover")), "GetNowPlayingCover\r\n;DONE;");
  targets.current = a;
  EXPECT_EQ(ask(QStringLiteral("GetNowPlayingCover")), "GetNowPlayingCover\r\n;DONE;");

  // Neither square nor 270 pixels wide, so the size checked below shows that the picture was
  // resized.
  QImage cover(600, 400, QImage::Format_RGB32);
  cover.fill(Qt::darkRed);
  targets.currentCover = cover;
  const QByteArray reply = ask(QStringLiteral("GetNowPlayingCover"));
  // A JPEG stream starts with the bytes FF D8 and ends with FF D9.
  ASSERT_TRUE(reply.startsWith("GetNowPlayingCover\r\n\xFF\xD8"));
  ASSERT_TRUE(reply.endsWith("\xFF\xD9;DONE;"));
  // The echo line takes 20 bytes, 18 for the word and 2 for its line end, and the closing ";DONE;"
  // takes 6. What lies between is the picture.
  const QByteArray jpeg = reply.mid(20, reply.size() - 20 - 6);
  const QImage sent = QImage::fromData(jpeg, "JPG");
  EXPECT_EQ(sent.size(), QSize(270, 270));
  // JPEG loses some precision, so the red of the middle pixel may differ by up to 7.
  EXPECT_LT(qAbs(qRed(sent.pixel(135, 135)) - qRed(QColor(Qt::darkRed).rgb())), 8);
  // The command also leaves the same bytes as a file in the data folder.
  EXPECT_EQ(readFileBytes(data.file(QStringLiteral("iphoneCover.jpg"))), jpeg);
  EXPECT_TRUE(logged(QStringLiteral("Remote(10.0.0.9) Sending buffer of size=<%1>").arg(jpeg.size())));
}

TEST_F(RemotePlayAndPlaylists, SearchSendsTheMatchingSongsByTitleOrStartsAStreamingSearch) {
  // "Bright" lacks the "n" and is left out. The order here heeds case: "N" is 78 and "m" is 109,
  // so "Night Train" comes before "midnight", unlike in the artist and song lists.
  EXPECT_EQ(ask(QStringLiteral("Search;night")), "Search\r\n" + row(untitled) + row(a) + row(c) + ";DONE;");
  EXPECT_EQ(ask(QStringLiteral("Search")), "Search\r\nError: Invalid request!;DONE;");
  EXPECT_EQ(ask(QStringLiteral("Search;nothing here")), "Search\r\n;DONE;");

  // Not started (logged out or busy): an empty body.
  EXPECT_EQ(ask(QStringLiteral("Search;s night owls")), "Search\r\n;DONE;");
  targets.streamingStarts = true;
  // Once a streaming search has started, the reply stops after the echo line, without ";DONE;".
  // The prefix letter works in either case.
  EXPECT_EQ(ask(QStringLiteral("Search;S night owls")), "Search\r\n");
  EXPECT_EQ(ask(QStringLiteral("Search;s ") + QString(2000, QLatin1Char('x'))), "Search\r\n");
  // The search that did not start counts too, because the fake notes each one before it answers.
  ASSERT_EQ(targets.streamingSearches.size(), 3);
  EXPECT_EQ(targets.streamingSearches[0], QStringLiteral("10.0.0.9|night owls"));
  // Of the 2000 characters asked for, 999 reach the search.
  EXPECT_EQ(targets.streamingSearches[2], QStringLiteral("10.0.0.9|") + QString(999, QLatin1Char('x')));

  // The pushed results: rating first, then title.
  const TSongPtr low = playlistSong(QStringLiteral("Alpha"), QStringLiteral("sim:track:1"), 2);
  const TSongPtr highB = playlistSong(QStringLiteral("Beta"), QStringLiteral("sim:track:2"), 5);
  const TSongPtr highA = playlistSong(QStringLiteral("Aria"), QStringLiteral("sim:track:3"), 5);
  // Inserted in exactly the reverse of the expected order, so a reply that skipped sorting would
  // fail. Both songs rated 5 come before the one rated 2, and "Aria" before "Beta" by title.
  targets.clientResults.insert(QStringLiteral("10.0.0.9"), {low, highB, highA});
  EXPECT_EQ(ask(QStringLiteral("SpotifySearchResultReady")),
            "SpotifySearchResultReady\r\n" + row(highA) + row(highB) + row(low) + ";DONE;");
  EXPECT_EQ(ask(QStringLiteral("SpotifySearchResultReady"), QStringLiteral("10.0.0.8")),
            "SpotifySearchResultReady\r\n;DONE;");
}

TEST_F(RemotePlayAndPlaylists, PlaylistsAreListedReadAndQueued) {
  // The files are empty because the listing needs just their names; the songs come from the fake's
  // playlists.
  for (const char* name : {"Party.qvp", "chill.qvp", "notes.txt"})
    writeFileBytes(data.file(QStringLiteral("playlists/") + QLatin1String(name)), "");
  // A folder with the playlist ending must not be listed, and neither must notes.txt.
  QDir().mkpath(data.file(QStringLiteral("playlists/folder.qvp")));
  targets.playlists.insert(QStringLiteral("Party"), {a, b, c});

  // "chill" comes before "Party", so case is ignored here; by character code the capital would
  // come first.
  EXPECT_EQ(ask(QStringLiteral("GetPlaylists")), "GetPlaylists\r\nchill\r\nParty\r\n;DONE;");
  EXPECT_EQ(ask(QStringLiteral("GetSongsInPlaylist;Party")),
            "GetSongsInPlaylist\r\nParty\r\n" + row(a) + row(b) + row(c) + ";DONE;");
  // A missing playlist is no error: its name is sent back with no rows after it.
  EXPECT_EQ(ask(QStringLiteral("GetSongsInPlaylist;Gone")), "GetSongsInPlaylist\r\nGone\r\n;DONE;");

  // A name that would leave the playlists folder is refused before any file is read.
  for (const QString& name : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("..")}) {
    // Without this, the line for "../x" would also satisfy the check for "..", which is the start
    // of the same text.
    Log::memory().clear();
    EXPECT_EQ(ask(QStringLiteral("GetSongsInPlaylist;") + name),
              "GetSongsInPlaylist\r\n" + name.toUtf8() + "\r\n;DONE;");
    EXPECT_TRUE(logged(QStringLiteral("Remote(10.0.0.9) Playlist name refused <") + name)) << qPrintable(name);
  }
  // The three refused names are absent, so the command stopped before asking the player for them.
  EXPECT_EQ(targets.playlistsAsked, (QStringList{"Party", "Gone"}));

  // Without the word for the order the request is invalid and must leave the queue alone.
  EXPECT_EQ(ask(QStringLiteral("PlayAllInPlaylist;Party")), "PlayAllInPlaylist\r\nError: Invalid request!;DONE;");
  EXPECT_TRUE(targets.queue.isEmpty());
  EXPECT_EQ(ask(QStringLiteral("PlayAllInPlaylist;Party;InOrder")), "PlayAllInPlaylist\r\nCommand done;DONE;");
  EXPECT_EQ(targets.queue, (QList<TSongPtr>{a, b, c}));

  // The shuffle draws from the songs left with the C library's generator and the given seed.
  targets.queue.clear();
  targets.shuffleSeed = 12345;
  EXPECT_EQ(ask(QStringLiteral("PlayAllInPlaylist;Party;Shuffle")), "PlayAllInPlaylist\r\nCommand done;DONE;");
  QList<TSongPtr> left = {a, b, c};
  QList<TSongPtr> expected;
  // Seeding again restarts the sequence that the command used up, so the loop repeats its draws.
  // With three songs the remainders are taken by 3, 2 and 1, so the last draw picks index 0
  // whatever the number. An extra call to rand in the command would change the order and fail the
  // test.
  std::srand(12345);
  while (!left.isEmpty()) expected << left.takeAt(std::rand() % left.size());
  EXPECT_EQ(targets.queue, expected);

  // A missing playlist queues nothing, but still through the queue, and is done.
  targets.queue.clear();
  targets.batches.clear();
  EXPECT_EQ(ask(QStringLiteral("PlayAllInPlaylist;Gone;Shuffle")), "PlayAllInPlaylist\r\nCommand done;DONE;");
  EXPECT_TRUE(targets.queue.isEmpty());
  // One batch of size 0: the command called AddSongsToQueue once, with an empty list.
  EXPECT_EQ(targets.batches, QList<qsizetype>{0});
}
