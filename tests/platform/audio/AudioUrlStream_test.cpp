// Network streams from a local HTTP server: sound, Shoutcast titles and their sync, response
// headers, playlists that point at the stream, and servers that are not there.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/StreamPlaylist.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"
#include "tests/platform/audio/support/TinyHttpServer.h"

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
    TinyHttpServer::Resource radio;
    radio.body = file.readAll();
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
  }

  QTemporaryDir folder_;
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
