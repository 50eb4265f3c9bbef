// The remote commands through the frame they run in, with the player faked:
// the exact bytes each request gets, what it does to the library's queue, the
// volume and the actions, and the queue and song locks free after every case.

#include "network/remote/RemoteCommands.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QLocale>

#include "core/ProcessValues.h"
#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteCommandFrame.h"
#include "platform/log/Log.h"
#include "tests/network/FakeRemoteTargets.h"
#include "tests/network/RecordingRemoteClient.h"

namespace {

// Takes the artist before the title, while TSong's constructor wants the title first. The category
// is the root name that the list commands compare with the checked roots; the default duration of
// 200 shows up in the playing song's reply.
TSongPtr song(const QString& artist, const QString& title, const QString& path, const QString& category,
              const QString& album = QStringLiteral("Best Of"), int duration = 200) {
  return std::make_shared<TSong>(title, artist, album, path, QStringLiteral("Pop"), QStringLiteral("2001"),
                                 QStringLiteral("1"), category, duration, 3);
}

// Written as UTF-8 bytes, so the accented letters do not depend on the source file's encoding.
// Replies have to carry the same bytes.
const QString kCafe = QString::fromUtf8("Caf\xC3\xA9 Lumi\xC3\xA8re");

// Gives each test a small library that holds the awkward cases: two spellings of one artist, two
// songs of the same title, a blank artist, and two songs whose root is not checked.
class RemoteCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The version number is a global of the whole process, so TearDown has to put it back, or
    // later tests would see 5204.
    savedVersion_ = ProgramVersionNumber;
    ProgramVersionNumber = 5204;
    Log::memory().clear();
    const QString music = QStringLiteral("Music");
    // Songs of the categories "Old" and "Spotify" are outside this root, so the artist and song
    // lists have to leave them out.
    targets.checkedRoots = {music};
    // The order the library met them in: the first spelling of "night owls" wins.
    targets.library = {
        song(QStringLiteral("Amber Coast"), QStringLiteral("Tide"), QStringLiteral("/m/amber/tide.mp3"),
             music),
        song(QStringLiteral("night owls"), QStringLiteral("Lamp"), QStringLiteral("/m/owls/lamp.mp3"), music),
        song(QStringLiteral("Night Owls"), QStringLiteral("Dusk"), QStringLiteral("/m/Owls/dusk.mp3"), music),
        song(QStringLiteral("night owls"), QStringLiteral("Candle"), QStringLiteral("/m/owls/b.mp3"), music),
        song(QStringLiteral("night owls"), QStringLiteral("Candle"), QStringLiteral("/m/owls/a.mp3"), music),
        song(kCafe, QStringLiteral("Rue"), QStringLiteral("/m/cafe/rue.mp3"), music),
        song(QString(), QStringLiteral("Nameless"), QStringLiteral("/m/blank.mp3"), music),
        song(QStringLiteral("Zed Old"), QStringLiteral("Gone"), QStringLiteral("/old/gone.mp3"),
             QStringLiteral("Old")),
        song(QStringLiteral("Stream Star"), QStringLiteral("Far"), QStringLiteral("spotify:track:1"),
             QStringLiteral("Spotify")),
    };
  }
  void TearDown() override { ProgramVersionNumber = savedVersion_; }

  QByteArray ask(const QString& request) {
    client = RecordingRemoteClient();
    RemoteCommandFrame(&targets).OnHandleCommand(client, request);
    EXPECT_TRUE(targets.LockFree()) << qPrintable(request);
    return client.all();
  }
  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }

  FakeRemoteTargets targets;
  RecordingRemoteClient client;

 private:
  int savedVersion_ = 0;
};

// Expected after the echo line when GetArtists names no version or version 2; version 3 gets the
// list.
const QByteArray kUpdate =
    "Error:Please update the app. The Qorvane windows application requires a newer app version;DONE;";
const QByteArray kInvalid = "Error: Invalid request!;DONE;";

}  // namespace

// The artist list starts with the program version and a 0, then gives each artist once, with
// "Night Owls" folded into the first spelling. GetSongs is stricter: asked for "night owls", it
// leaves out "Dusk", filed under the capitalised spelling. Both "Candle" songs come in path order,
// a.mp3 before b.mp3, although the library holds them the other way round.
TEST_F(RemoteCommandsTest, EachRequestGetsItsExactBytes) {
  // 99999999999 does not fit a 32-bit int and has to be refused like a word that is no number. An
  // artist outside the checked roots gets an empty body, not an error. Command words heed case, so
  // "getqueue" is treated like any unknown word: echo line and end, nothing between.
  const struct {
    QString request;
    QByteArray reply;
  } cases[] = {
      {"GetArtists", "GetArtists\r\n" + kUpdate},
      {"GetArtists;2", "GetArtists\r\n" + kUpdate},
      {"GetArtists;3",
       "GetArtists\r\n5204\r\n0\r\nAmber Coast\r\n" + kCafe.toUtf8() + "\r\nnight owls\r\n;DONE;"},
      {"GetArtists;x", "GetArtists\r\n" + kInvalid},
      {"GetArtists;99999999999", "GetArtists\r\n" + kInvalid},
      {"GetSongs;night owls",
       "GetSongs\r\nCandle;/m/owls/a.mp3\r\nCandle;/m/owls/b.mp3\r\nLamp;/m/owls/lamp.mp3\r\n;DONE;"},
      {"GetSongs;Zed Old", "GetSongs\r\n;DONE;"},
      {"GetSongs", "GetSongs\r\n" + kInvalid},
      {"GetQueue", "GetQueue\r\n;EMPTY;\r\n;DONE;"},
      {"GetNowPlayingSong", "GetNowPlayingSong\r\n;NO CURRENT SONG;\r\n;DONE;"},
      {"GetVolume", "GetVolume\r\n80;DONE;"},
      {"ChangeVolume;abc", "ChangeVolume\r\n" + kInvalid},
      {"ChangeVolume", "ChangeVolume\r\n" + kInvalid},
      {"Command", "Command\r\n" + kInvalid},
      {"Command;Dance", "Command\r\n;DONE;"},
      {"Foo", "Foo\r\n;DONE;"},
      {"getqueue", "getqueue\r\n;DONE;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.toStdString());
    Log::memory().clear();
    EXPECT_EQ(ask(c.request), c.reply);
    // An invalid request is also logged as a failed command. The request to update the app is an
    // ordinary answer and must leave no such line.
    EXPECT_EQ(logged(QStringLiteral("Error executing command=<%1>").arg(c.request)),
              c.reply.endsWith(kInvalid));
    EXPECT_FALSE(client.closed);
  }
  // The cases share one set of targets, so this covers the whole table: no request in it, not even
  // an unknown action, may touch the queue or the player.
  EXPECT_TRUE(targets.actions.isEmpty());
  EXPECT_TRUE(targets.queue.isEmpty());
}

TEST_F(RemoteCommandsTest, TheArtistListSendsItsFirstRowsAtOnceAndLogsWhatItSkips) {
  ask(QStringLiteral("GetArtists;3"));
  // The echo line, the version header and at least one piece of rows. An ASSERT, because the next
  // line reads the second piece.
  ASSERT_GE(client.pieces.size(), 3);
  // The header goes out by itself although it is far below the 5000 characters at which rows are
  // otherwise sent.
  EXPECT_EQ(client.pieces[1], "5204\r\n0\r\n");
  EXPECT_TRUE(logged(QStringLiteral("Remote(10.0.0.9) SubLibrary not found in roots!")));
  EXPECT_TRUE(logged(QStringLiteral("Remote(10.0.0.9) Artist name is blank! Skipping /m/blank.mp3")));
  // One line for the song under "Old" and one for the song under "Spotify".
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("SubLibrary not found in roots!")), 2);
}

TEST_F(RemoteCommandsTest, BeforeThePlayerIsReadyNothingRuns) {
  targets.state = 1;
  // Each of these would do something visible in state 2: list artists, fill the queue or reach an
  // action.
  for (const QString request : {"GetArtists;3", "AddToQueue;/m/amber/tide.mp3", "Command;Shutdown"}) {
    SCOPED_TRACE(request.toStdString());
    EXPECT_EQ(ask(request), "Error: Application not ready!");
  }
  EXPECT_TRUE(targets.queue.isEmpty());
  EXPECT_TRUE(targets.actions.isEmpty());
}

// The song is looked for in the library and in the asking client's own results. After that, the
// rule against duplicates comes before the size limit.
TEST_F(RemoteCommandsTest, AddToQueueFindsTheSongAndKeepsTheQueueRules) {
  const TSongPtr tide = targets.library[0];
  // Not in the library, so the request can find it just through the results stored for 10.0.0.9.
  const TSongPtr far = song(QStringLiteral("Far Away"), QStringLiteral("Wave"),
                            QStringLiteral("spotify:track:9"), QStringLiteral("Spotify"));
  // A size of 0 sets no limit. With size 1 and one song queued the queue is full, with size 2
  // there is room for one more. If the song is itself the one filling the queue, the answer is
  // "Song already in queue!" and not "Queue is full!".
  const struct {
    const char* name;
    QString path;
    int queueSize;
    QList<TSongPtr> queued;
    QByteArray status;
    QList<TSongPtr> after;
  } cases[] = {
      {"unknown path", "/m/none.mp3", 0, {}, "Error: Song not found!", {}},
      {"only another client's result", "spotify:track:8", 0, {}, "Error: Song not found!", {}},
      {"this client's result", "spotify:track:9", 0, {}, "Command done", {far}},
      {"no limit", "/m/amber/tide.mp3", 0, {targets.library[1]}, "Command done", {targets.library[1], tide}},
      {"queued, even when full", "/m/amber/tide.mp3", 1, {tide}, "Song already in queue!", {tide}},
      {"full", "/m/amber/tide.mp3", 1, {targets.library[1]}, "Queue is full!", {targets.library[1]}},
      {"room left", "/m/amber/tide.mp3", 2, {targets.library[1]}, "Command done", {targets.library[1], tide}},
  };
  targets.clientResults.insert(QStringLiteral("10.0.0.9"), {far});
  targets.clientResults.insert(QStringLiteral("10.0.0.10"),
                               {song(QStringLiteral("Other"), QStringLiteral("Theirs"),
                                     QStringLiteral("spotify:track:8"), QStringLiteral("Spotify"))});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    targets.queueSize = c.queueSize;
    // Size and queue are set anew for each case, so no case depends on the one before.
    targets.queue = c.queued;
    // Artist, album and title come first; the path is always the last field.
    EXPECT_EQ(ask(QStringLiteral("AddToQueue;Artist;Album;Title;") + c.path),
              "AddToQueue\r\n" + c.status + ";DONE;");
    EXPECT_EQ(targets.queue, c.after);
  }
}

// The title arrives as GetQueue shows it, with its number in front, and so does not equal the
// song's own title. Since empty fields vanish, positions counted from the front shift; the last
// field is the one that stays in place.
TEST_F(RemoteCommandsTest, RemoveFromQueueTakesThePathFromTheLastField) {
  const TSongPtr tide = targets.library[0];
  const TSongPtr lamp = targets.library[1];
  const struct {
    const char* name;
    QString request;
    QByteArray status;
    QList<TSongPtr> after;
  } cases[] = {
      {"all fields", "RemoveFromQueue;Amber Coast;Best Of;1. Tide;/m/amber/tide.mp3", "Command done", {lamp}},
      // An empty album is a field the framing drops.
      {"album empty", "RemoveFromQueue;Amber Coast;1. Tide;/m/amber/tide.mp3", "Command done", {lamp}},
      {"path only", "RemoveFromQueue;/m/owls/lamp.mp3", "Command done", {tide}},
      {"not queued",
       "RemoveFromQueue;A;B;1. C;/m/cafe/rue.mp3",
       "Error: Song not found in queue!",
       {tide, lamp}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled again for each case, because a successful request takes a song out.
    targets.queue = {tide, lamp};
    EXPECT_EQ(ask(c.request), "RemoveFromQueue\r\n" + c.status + ";DONE;");
    EXPECT_EQ(targets.queue, c.after);
  }
  // With no field after the word there is no path to look for, so the request is invalid rather
  // than the song not found.
  EXPECT_EQ(ask(QStringLiteral("RemoveFromQueue")), "RemoveFromQueue\r\n" + kInvalid);
}

TEST_F(RemoteCommandsTest, TheQueueIsNumberedFromOneAndAMissingEntryStillCounts) {
  targets.queue = {targets.library[0], targets.library[5]};
  // The count now says 3 while two songs are listed. The reply must stop after the two rows and
  // not read past the end of the list.
  targets.uncountedEntries = 1;
  EXPECT_EQ(ask(QStringLiteral("GetQueue")), "GetQueue\r\nAmber Coast;Best Of;1. Tide;/m/amber/tide.mp3\r\n" +
                                                 kCafe.toUtf8() +
                                                 ";Best Of;2. Rue;/m/cafe/rue.mp3\r\n;DONE;");
  // The empty first place gets no row but keeps its number, so "Tide" is sent as number 2.
  targets.queue = {nullptr, targets.library[0]};
  targets.uncountedEntries = 0;
  EXPECT_EQ(ask(QStringLiteral("GetQueue")),
            "GetQueue\r\nAmber Coast;Best Of;2. Tide;/m/amber/tide.mp3\r\n;DONE;");
}

// The last field of the row is the time. With 37 seconds left it is 37; with 0 it falls back to
// the song's duration, 200 from the helper's default.
TEST_F(RemoteCommandsTest, ThePlayingSongShowsTheSecondsLeftElseItsDuration) {
  targets.current = targets.library[0];
  const struct {
    int secondsLeft;
    QByteArray seconds;
  } cases[] = {{37, "37"}, {0, "200"}};
  for (const auto& c : cases) {
    targets.secondsLeft = c.secondsLeft;
    EXPECT_EQ(ask(QStringLiteral("GetNowPlayingSong")),
              "GetNowPlayingSong\r\nAmber Coast;Best Of;Tide;/m/amber/tide.mp3;" + c.seconds + "\r\n;DONE;");
    // The row goes out on its own, then the end.
    EXPECT_EQ(client.pieces.size(), 3);
  }
}

// The answer to a volume change has an empty body, with no "Command done". Asking for the volume
// afterwards shows the new value, sent without a line end before ";DONE;".
TEST_F(RemoteCommandsTest, ChangeVolumeMovesThePlaybackVolume) {
  EXPECT_EQ(ask(QStringLiteral("ChangeVolume;55")), "ChangeVolume\r\n;DONE;");
  EXPECT_EQ(targets.volume, 55);
  EXPECT_EQ(ask(QStringLiteral("GetVolume")), "GetVolume\r\n55;DONE;");
}

TEST_F(RemoteCommandsTest, EachActionReachesItsHandlerUnderBothWords) {
  // The word on the wire and the player's method often differ: "PlayPrevSong" calls
  // PlayPreviousSong, "Random10" calls RandomSelect10.
  const struct {
    const char* action;
    const char* handler;
  } cases[] = {
      {"PlayNextSong", "PlayNextSong"}, {"PauseSong", "PauseSong"}, {"PlayPrevSong", "PlayPreviousSong"},
      {"Random10", "RandomSelect10"},   {"Clear", "ClearQueue"},    {"Reset", "ResetPlayer"},
      {"Shutdown", "Shutdown"},         {"Sleep", "Sleep"},
  };
  // Both command words have to lead to the same handlers, while the echo line repeats the word
  // that was sent.
  for (const QString word : {"Command", "PlaylistCommand"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.action);
      targets.actions.clear();
      EXPECT_EQ(ask(word + QLatin1Char(';') + QLatin1String(c.action)), (word + "\r\n;DONE;").toUtf8());
      // Compared with a list of one entry, so an action that ran twice, or ran a second handler,
      // fails too.
      EXPECT_EQ(targets.actions, QStringList{QLatin1String(c.handler)});
    }
  }
}

// Unlike the other actions this one gets no ";DONE;", since the connection is closed after the
// echo line. The frame still has to run to its end, which its last log line shows.
TEST_F(RemoteCommandsTest, DisconnectSendsTheEchoLineOnlyAndCloses) {
  EXPECT_EQ(ask(QStringLiteral("Command;Disconnect")), "Command\r\n");
  EXPECT_TRUE(client.closed);
  EXPECT_TRUE(logged(QStringLiteral("Remote: OnHandleCommand stopped")));
}

TEST_F(RemoteCommandsTest, ALongListGoesOutOnceItGrowsBeyondFiveThousandCharacters) {
  // A row is its title, ";", an 8-character path and "\r\n": 11 characters around the title.
  const struct {
    // Length of the whole second row, its title being 11 shorter. The first row has 2500
    // characters, so the two together make 5000 or 5001, on either side of the limit.
    int secondRowChars;
    // The first 10 are the echo line "GetSongs\r\n" and the last 6 are ";DONE;". The third row has
    // 12 characters: a one-letter title and the 11 around it.
    QList<int> pieceSizes;
  } cases[] = {
      // 5000 characters wait: the third row joins them.
      {2500, {10, 5000 + 12, 6}},
      // 5001 go out with the row that made them.
      {2501, {10, 5001, 12, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondRowChars);
    const QString music = QStringLiteral("Music");
    targets.library = {
        song(QStringLiteral("Long"), QString(2500 - 11, QLatin1Char('a')), QStringLiteral("/m/1.mp3"), music),
        song(QStringLiteral("Long"), QString(c.secondRowChars - 11, QLatin1Char('b')),
             QStringLiteral("/m/2.mp3"), music),
        song(QStringLiteral("Long"), QStringLiteral("c"), QStringLiteral("/m/3.mp3"), music),
    };
    // The titles begin with a, b and c, so sorting keeps the rows in the order given above.
    ask(QStringLiteral("GetSongs;Long"));
    QList<int> sizes;
    for (const QByteArray& piece : client.pieces) sizes << int(piece.size());
    EXPECT_EQ(sizes, c.pieceSizes);
  }
}

// Rows sort without regard to case in every locale, the C locale too (LC_ALL=C), where a
// collator left to itself sorts capitals first.
class RemoteRowsOrderTest : public RemoteCommandsTest, public ::testing::WithParamInterface<QLocale> {
 protected:
  void SetUp() override {
    // The base fills in its own library first, so it has to run before the songs are replaced
    // below.
    RemoteCommandsTest::SetUp();
    // Changes the default locale of the whole process, which a collator made without a locale
    // picks up. It has to be set before the request runs.
    QLocale::setDefault(GetParam());
    const QString music = QStringLiteral("Music");
    targets.library = {
        song(QStringLiteral("Zed Rivers"), QStringLiteral("Stone"), QStringLiteral("/m/zed/stone.mp3"),
             music),
        song(QStringLiteral("night owls"), QStringLiteral("cherry"), QStringLiteral("/m/owls/c.mp3"), music),
        song(QStringLiteral("night owls"), QStringLiteral("Banana"), QStringLiteral("/m/owls/b.mp3"), music),
        song(QStringLiteral("night owls"), QStringLiteral("apple"), QStringLiteral("/m/owls/a.mp3"), music),
        song(QStringLiteral("Amber Coast"), QStringLiteral("Tide"), QStringLiteral("/m/amber/tide.mp3"),
             music),
    };
  }
  void TearDown() override {
    // Put back before the base cleans up, so the tests that follow run in the locale they started
    // with.
    QLocale::setDefault(localeBefore_);
    RemoteCommandsTest::TearDown();
  }

 private:
  // Set when the fixture is constructed, which GoogleTest does before SetUp, so it holds the
  // default from before this test changed it.
  const QLocale localeBefore_;
};

// Ordering by character code would put "Zed Rivers" before "night owls" and "Banana" before
// "apple", since capitals have the lower codes. The library holds both lists out of order, so an
// unsorted reply fails as well.
TEST_P(RemoteRowsOrderTest, ArtistsAndTitlesSortWithoutRegardToCase) {
  EXPECT_EQ(ask(QStringLiteral("GetArtists;3")),
            "GetArtists\r\n5204\r\n0\r\nAmber Coast\r\nnight owls\r\nZed Rivers\r\n;DONE;");
  EXPECT_EQ(ask(QStringLiteral("GetSongs;night owls")),
            "GetSongs\r\napple;/m/owls/a.mp3\r\nBanana;/m/owls/b.mp3\r\ncherry;/m/owls/c.mp3\r\n;DONE;");
}

// Runs the test once in each locale: C, US English and German.
INSTANTIATE_TEST_SUITE_P(Locales, RemoteRowsOrderTest,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                           // GoogleTest advises against underscores in test names, so "en_US"
                           // becomes "enUS". The names have to stay distinct within the suite.
                           return info.param.name().replace(QLatin1Char('_'), QString()).toStdString();
                         });
