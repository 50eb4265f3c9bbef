// Network streams from a local HTTP server: sound, Shoutcast titles and their sync, response
// headers, playlists that point at the stream, servers that are not there, and servers that cut,
// stall, never answer or answer with something else than HTTP. The "No sound" device runs on its
// virtual clock, so a stream is read step by step as the test plays it: where a server goes
// silent, the step that waits for it takes the network time-out in wall-clock time.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/StreamPlaylist.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/support/TextFileForms.h"
#include "tests/support/TinyHttpServer.h"

namespace {

// The NUL-ended entries of a tag list.
QList<QByteArray> entriesOf(const char* list) {
  QList<QByteArray> entries;
  for (const char* entry = list; entry && *entry; entry += std::strlen(entry) + 1)
    entries << QByteArray(entry);
  return entries;
}

class AudioUrlStream : public NoSoundDeviceTest {
 protected:
  void SetUp() override {
    NoSoundDeviceTest::SetUp();
    AudioFixtures::Tone tone;
    tone.seconds = 6.0;
    const QString path = AudioFixtures::writeTone(folder_.path(), "radio", AudioFixtures::Format::Mp3, tone);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    mp3_ = file.readAll();
    TinyHttpServer::Resource radio;
    radio.body = mp3_;
    // 128 kbit/s is 16000 bytes a second: the title changes after four seconds.
    radio.metaInterval = 16000;
    radio.titles = {"First", "First", "First", "First", "Second"};
    server_.add("/radio.mp3", radio);
    TinyHttpServer::Resource playlist;
    playlist.contentType = "audio/x-scpls";
    playlist.body = "[playlist]\nNumberOfEntries=2\nFile1=" + server_.url("/gone.mp3").toUtf8() +
                    "\nFile2=" + server_.url("/radio.mp3").toUtf8() + "\n";
    server_.add("/list.pls", playlist);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 1000);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetPlaylist, 1);
  }

  void TearDown() override {
    NoSoundDeviceTest::TearDown();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 10000);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetPlaylist, 0);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 10000);
  }

  struct Played {
    double soundMs = 0.0;  // sound played until the channel stopped
    qint64 wallMs = 0;     // wall-clock time that took
  };
  // Plays `radio` in steps of 100 ms until it stops, or for `limitMs` at most.
  Played playToTheEnd(AudioHandle radio, double limitMs) {
    Played played;
    QElapsedTimer wall;
    wall.start();
    EXPECT_TRUE(AudioLibrary::play(radio));
    while (played.soundMs < limitMs && AudioLibrary::isActive(radio) != ChannelState::Stopped) {
      render(100.0);
      played.soundMs += 100.0;
    }
    played.wallMs = wall.elapsed();
    return played;
  }

  QTemporaryDir folder_;
  QByteArray mp3_;  // six seconds of 440 Hz at 128 kbit/s: 16000 bytes a second
  TinyHttpServer server_;
};

}  // namespace

TEST_F(AudioUrlStream, PlaysWithTitlesHeadersAndTitleSync) {
  const AudioHandle radio = AudioLibrary::createUrlStream(server_.url("/radio.mp3"), 0x840006);
  ASSERT_NE(radio, 0u) << AudioErrors::last();
  // Three quarters of the one-second buffer are there before it plays.
  EXPECT_GE(AudioLibrary::bytesAvailable(radio), 33075 * 2);
  EXPECT_EQ(AudioLibrary::length(radio), -1);
  EXPECT_STREQ(AudioLibrary::tags(radio, AudioTagType::Meta), "StreamTitle='First';");
  EXPECT_TRUE(entriesOf(AudioLibrary::tags(radio, AudioTagType::Icy)).contains("icy-name: Test Radio"));
  std::atomic<int> titleChanges{0};
  AudioLibrary::setSync(radio, AudioSyncType::MetaMixTime, 0,
                        [&](AudioHandle, AudioHandle, uint32_t) { ++titleChanges; });
  ASSERT_TRUE(AudioLibrary::play(radio));
  const std::vector<float> first = render(2000.0);
  // Mono decoding (flag 2) sounds on both sides.
  EXPECT_NEAR(DspSignals::zeroCrossingFrequency(first, 2, 1, 22050, 66150, 44100), 440.0, 0.5);
  render(4500.0);
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(titleChanges, 1);
  // The server closed the stream: it ended and freed itself (flag 0x40000).
  EXPECT_EQ(AudioLibrary::isActive(radio), ChannelState::Stopped);
  EXPECT_EQ(AudioErrors::last(), 5);
}

TEST_F(AudioUrlStream, PlaylistLeadsToTheFirstEntryThatPlays) {
  const AudioHandle radio = AudioLibrary::createUrlStream(server_.url("/list.pls"), 0);
  ASSERT_NE(radio, 0u) << AudioErrors::last();
  EXPECT_STREQ(AudioLibrary::tags(radio, AudioTagType::Meta), "StreamTitle='First';");
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetPlaylist, 0);
  EXPECT_EQ(AudioLibrary::createUrlStream(server_.url("/list.pls"), 0), 0u);
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::FileFormat));
}

TEST_F(AudioUrlStream, MissingStreamsFailWithANetworkError) {
  const QString refused = QStringLiteral("http://127.0.0.1:1/radio.mp3");
  for (const QString& url : {server_.url("/gone.mp3"), refused}) {
    SCOPED_TRACE(url.toStdString());
    EXPECT_EQ(AudioLibrary::createUrlStream(url, 0), 0u);
    EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::NoNet));
  }
}

// A server that closes the connection or goes silent partway: the stream plays what came and
// then ends and frees itself, the silent one after the network time-out. Titles in the stream
// change nothing about where it ends.
TEST_F(AudioUrlStream, StreamsThatTheServerCutsOrStallsEndByThemselves) {
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 1000);
  const struct {
    const char* name;
    qsizetype closeAfter;
    qsizetype stallAfter;
    int metaInterval;
    qint64 minWallMs;
    qint64 maxWallMs;
  } cases[] = {
      {"closed after two seconds", 32000, -1, 0, 0, 700},
      {"closed after two seconds, with titles", 32000, -1, 8000, 0, 700},
      {"stalled after two seconds", -1, 32000, 0, 900, 3000},
      {"stalled after two seconds, with titles", -1, 32000, 8000, 900, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TinyHttpServer::Resource cut;
    cut.body = mp3_;
    cut.closeAfterBytes = c.closeAfter;
    cut.stallAfterBytes = c.stallAfter;
    cut.metaInterval = c.metaInterval;
    cut.titles = {"One", "One", "Two"};
    const std::string path = "/cut" + std::to_string(&c - cases) + ".mp3";
    server_.add(path, cut);
    const AudioHandle radio = AudioLibrary::createUrlStream(server_.url(path), AudioFlags::kAutoFree);
    ASSERT_NE(radio, 0u) << AudioErrors::last();
    // The second title comes after a second and a half of body, while the stream plays.
    if (c.metaInterval > 0) {
      EXPECT_STREQ(AudioLibrary::tags(radio, AudioTagType::Meta), "StreamTitle='One';");
    }
    std::atomic<int> freed{0};
    std::atomic<int> titleChanges{0};
    AudioLibrary::setSync(radio, AudioSyncType::Free, 0,
                          [&](AudioHandle, AudioHandle, uint32_t) { ++freed; });
    AudioLibrary::setSync(radio, AudioSyncType::MetaMixTime, 0,
                          [&](AudioHandle, AudioHandle, uint32_t) { ++titleChanges; });
    const Played played = playToTheEnd(radio, 5000.0);
    AudioLibrary::waitForSyncs();
    EXPECT_EQ(AudioLibrary::isActive(radio), ChannelState::Stopped);
    EXPECT_EQ(freed, 1);
    // Two seconds of body went out, and all of it played.
    EXPECT_GE(played.soundMs, 1900.0);
    EXPECT_LE(played.soundMs, 2300.0);
    EXPECT_GE(played.wallMs, c.minWallMs);
    EXPECT_LE(played.wallMs, c.maxWallMs);
    EXPECT_EQ(titleChanges, c.metaInterval > 0 ? 1 : 0);
  }
}

// Servers that never answer, answer with something that is not HTTP, or are not there: no
// stream, and the error says why. Only the silent one takes the time-out, and it is asked once.
TEST_F(AudioUrlStream, ServersThatGiveNoStreamFailWithTheirError) {
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 1000);
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server_.add("/silent.mp3", silent);
  TinyHttpServer::Resource garbage;
  garbage.garbageBytes = 3000;
  server_.add("/garbage.mp3", garbage);
  const struct {
    const char* name;
    QString url;
    AudioError error;
    qint64 minWallMs;
    qint64 maxWallMs;
  } cases[] = {
      {"never answers", server_.url("/silent.mp3"), AudioError::Timeout, 900, 3000},
      // It answered, with something that is not sound.
      {"answers garbage", server_.url("/garbage.mp3"), AudioError::FileFormat, 0, 700},
      {"closed port", TinyHttpServer::closedPortUrl("/radio.mp3"), AudioError::NoNet, 0, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer wall;
    wall.start();
    EXPECT_EQ(AudioLibrary::createUrlStream(c.url, 0), 0u);
    EXPECT_EQ(AudioErrors::last(), static_cast<int>(c.error));
    EXPECT_GE(wall.elapsed(), c.minWallMs);
    EXPECT_LE(wall.elapsed(), c.maxWallMs);
  }
  EXPECT_EQ(server_.requests("/silent.mp3"), 1);
}

// A connection its caller gives up on ends at once, whatever the server does, and leaves nothing.
TEST_F(AudioUrlStream, AConnectionGivenUpOnEndsAtOnce) {
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 10000);
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server_.add("/silent.mp3", silent);
  TinyHttpServer::Resource list;
  list.contentType = "audio/x-scpls";
  list.body = "[playlist]\nFile1=" + server_.url("/silent.mp3").toUtf8() + "\n";
  server_.add("/silent.pls", list);
  for (const char* path : {"/silent.mp3", "/silent.pls"}) {
    SCOPED_TRACE(path);
    const int channelsBefore = AudioLibrary::liveChannelCount();
    std::atomic<bool> cancel{false};
    std::thread giveUp([&cancel] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      cancel.store(true);
    });
    QElapsedTimer wall;
    wall.start();
    EXPECT_EQ(AudioLibrary::createUrlStream(server_.url(path), 0, &cancel), 0u);
    EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::NoNet));
    EXPECT_LT(wall.elapsed(), 1000) << "not the ten-second time-out";
    giveUp.join();
    EXPECT_EQ(AudioLibrary::liveChannelCount(), channelsBefore);
  }
}

// Two listeners of one station: each has a connection of its own, and both play at once while
// the server sends at the pace of the sound.
TEST_F(AudioUrlStream, TwoStreamsFromOneServerPlayAtOnce) {
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetTimeoutMs, 1000);
  TinyHttpServer::Resource live;
  live.body = mp3_;
  live.bytesPerSecond = 16000;
  live.burstBytes = 32000;
  server_.add("/live.mp3", live);
  const AudioHandle first = AudioLibrary::createUrlStream(server_.url("/live.mp3"), 0);
  ASSERT_NE(first, 0u) << AudioErrors::last();
  const AudioHandle second = AudioLibrary::createUrlStream(server_.url("/live.mp3"), 0);
  ASSERT_NE(second, 0u) << AudioErrors::last();
  EXPECT_EQ(server_.requests("/live.mp3"), 2);
  ASSERT_TRUE(AudioLibrary::play(first));
  ASSERT_TRUE(AudioLibrary::play(second));
  const std::vector<float> both = render(500.0);
  EXPECT_EQ(AudioLibrary::isActive(first), ChannelState::Playing);
  EXPECT_EQ(AudioLibrary::isActive(second), ChannelState::Playing);
  // The two tones start together and add up in phase: 6 dB louder than one (-9 dB).
  EXPECT_NEAR(DspSignals::rmsDb(both, 2, 0, 11025, 22050), -3.0, 0.5);
}

TEST(StreamPlaylist, ListsTheEntriesOfEachFormat) {
  const struct {
    const char* name;
    QByteArray bytes;
    QStringList expected;
  } cases[] = {
      {"pls",
       "[playlist]\r\nFile1=http://a/1\r\nTitle1=One\r\nfile2 = http://a/2\r\nNumberOfEntries=2\r\n",
       {"http://a/1", "http://a/2"}},
      {"m3u",
       "#EXTM3U\n#EXTINF:-1,Radio\nhttp://a/1\n\nhttp://a/1\nrelative.mp3\n",
       {"http://a/1", "http://base/dir/relative.mp3"}},
      {"bare m3u", "http://a/1\nmms://a/2\n", {"http://a/1", "mms://a/2"}},
      {"asx",
       "<ASX version=\"3.0\"><Entry><Ref href=\"mms://a/1?x=1&amp;y=2\"/></Entry><entry><ref "
       "HREF=\"http://a/2\"/></entry></asx>",
       {"mms://a/1?x=1&y=2", "http://a/2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(StreamPlaylist::looksLikePlaylist(c.bytes));
    EXPECT_EQ(StreamPlaylist::entries(c.bytes, "http://base/dir/list.m3u"), c.expected);
  }
  for (const QByteArray& notAList :
       {QByteArray("ID3\x03\x00garbage", 12), QByteArray(), QByteArray("just some text\n")})
    EXPECT_FALSE(StreamPlaylist::looksLikePlaylist(notAList));
}

// A station's playlist reads alike however its lines end and whichever
// byte-order mark an editor gave it.
TEST(StreamPlaylist, EveryLineEndAndByteOrderMarkReadsAlike) {
  const struct {
    const char* name;
    QStringList lines;
  } lists[] = {
      {"pls", {"[playlist]", "File1=http://a/1", "Title1=Caf\u00e9", "File2=http://a/2", "NumberOfEntries=2"}},
      {"m3u", {"#EXTM3U", "#EXTINF:-1,Caf\u00e9", "http://a/1", "http://a/2"}},
  };
  for (const auto& list : lists) {
    for (const TextFileForm& form : TextFileForms(list.lines)) {
      SCOPED_TRACE(std::string(list.name) + ", " + form.name.constData());
      EXPECT_TRUE(StreamPlaylist::looksLikePlaylist(form.bytes));
      EXPECT_EQ(StreamPlaylist::entries(form.bytes), (QStringList{"http://a/1", "http://a/2"}));
    }
  }
}

// A station may answer with a list as long as the reader takes (256 KiB): it gives at most
// kMaxEntries locations, the first ones in order, and reading it costs time in proportion to its
// bytes (the generous deadline is some fifty times what it takes on a busy machine; a list
// compared against every location before it, or a pattern that let a line's leading blanks run on
// into the lines after it, took seconds).
TEST(StreamPlaylist, AListAsLongAsTheCapIsReadInLinearTimeToAtMostTheCappedEntries) {
  constexpr int kLines = 60000;
  const auto list = [](const char* head, const char* line, const char* tail) {
    QByteArray bytes(head);
    for (int i = 0; i < kLines; ++i) bytes += QByteArray(line).replace("%", QByteArray::number(i));
    return bytes + tail;
  };
  const struct {
    const char* name;
    QByteArray bytes;
    QString first;  // the first entry, when any; the others follow in the same form
  } cases[] = {
      {"m3u of short distinct paths", list("#EXTM3U\n", "/%\n", ""), "/0"},
      {"asx of distinct refs", list("<asx>", "<ref href=\"/%\"/>", "</asx>"), "/0"},
      {"pls of blank lines", "[playlist]" + QByteArray(kLines * 4, '\n') + "x", ""},
      {"pls of distinct files", list("[playlist]\n", "File%=/%\n", ""), "/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer clock;
    clock.start();
    const QStringList entries = StreamPlaylist::entries(c.bytes, "http://base/dir/list.m3u");
    EXPECT_LT(clock.elapsed(), 5000);
    if (c.first.isEmpty()) {
      EXPECT_TRUE(entries.isEmpty());
    } else {
      ASSERT_EQ(entries.size(), StreamPlaylist::kMaxEntries);
      EXPECT_EQ(entries.first(), c.first);
      EXPECT_EQ(entries.last(), "/" + QString::number(StreamPlaylist::kMaxEntries - 1));
    }
  }
}
