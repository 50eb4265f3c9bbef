/*
 * Checks that GetVideoLength gives whole seconds, from MediaInfo first and otherwise from the file
 * size and the bit rate in the header. The tests write files into a temporary folder: a hand-built
 * Matroska one with a known duration, and others from which MediaInfo gets no time. Which way was
 * taken shows in a callback and in the shared log, which is cleared before the call.
 */
#include "videoheaders/VideoLength.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/videoheaders/VideoHeaderFixtures.h"

namespace {

// A tiny Matroska file: EBML header, segment info with the given duration in
// milliseconds, and one uncompressed 16 x 16 video track without frames.
QByteArray element(const QByteArray& id, const QByteArray& payload) {
  // The size is stored big-endian and its top byte then overwritten, so a payload of one byte is
  // announced as 01 00 00 00 00 00 00 01.
  char size[8];
  qToBigEndian<quint64>(quint64(payload.size()), size);
  size[0] = 0x01;  // marks an eight-byte size field (the size fits in the other seven)
  return id + QByteArray(size, 8) + payload;
}

QByteArray uintElement(const QByteArray& id, quint8 value) { return element(id, QByteArray(1, char(value))); }

QByteArray matroskaVideo(double durationMs) {
  char duration[8];
  quint64 bits;
  // Matroska stores floats as big-endian IEEE 754, so the double is copied bit for bit into an
  // integer that can be byte-swapped.
  std::memcpy(&bits, &durationMs, sizeof bits);
  qToBigEndian<quint64>(bits, duration);
  const QByteArray header =
      element(QByteArray("\x1a\x45\xdf\xa3", 4), uintElement("\x42\x86", 1) + uintElement("\x42\xf7", 1) +
                                                     uintElement("\x42\xf2", 4) + uintElement("\x42\xf3", 8) +
                                                     element("\x42\x82", "matroska") +
                                                     uintElement("\x42\x87", 4) + uintElement("\x42\x85", 2));
  // 0x0F4240 is 1000000 nanoseconds a tick, which makes the duration count in milliseconds.
  const QByteArray info = element("\x15\x49\xa9\x66", element("\x2a\xd7\xb1", QByteArray("\x0f\x42\x40", 3)) +
                                                          element("\x44\x89", QByteArray(duration, 8)));
  const QByteArray track =
      element("\xae", uintElement("\xd7", 1) + uintElement("\x73\xc5", 1) + uintElement("\x83", 1) +
                          element("\x86", "V_UNCOMPRESSED") +
                          element("\xe0", uintElement("\xb0", 16) + uintElement("\xba", 16)));
  return header + element("\x18\x53\x80\x67", info + element("\x16\x54\xae\x6b", track));
}

}  // namespace

TEST(GetVideoLength, ReadsThePlayTimeOfARealFileThroughMediaInfo) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("clip.mkv"));
  writeFileBytes(path, matroskaVideo(5025.0));
  // Messages left by earlier calls could otherwise satisfy the search below.
  Log::memory().clear();
  bool readerAsked = false;
  const int seconds = GetVideoLength(path, [&](const QString&) {
    readerAsked = true;
    return std::optional<TVideoTagList>();
  });
  EXPECT_EQ(seconds, 5);
  // The callback is a fallback and must stay unused when MediaInfo knows the play time.
  EXPECT_FALSE(readerAsked);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Found video length using MediaInfo <5>")));
}

TEST(GetVideoLength, AMissingFileIsLoggedAndGivesZero) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("gone.avi"));
  Log::memory().clear();
  EXPECT_EQ(GetVideoLength(path), 0);
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("ERROR: Unable to calculate video length of <%1>. File does not exist!").arg(path)));
}

TEST(GetVideoLength, FallsBackToSizeAndBitRateOfTheHeader) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("unknown.vob"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(100'000));  // zeros: MediaInfo finds no play time in them
  file.close();
  // 100000 bytes at 8 kbit/s last 100 s. A bit rate of 0, one that is not a number, and a missing
  // tag or list each give 0.
  const struct {
    std::optional<TVideoTagList> tags;
    int seconds;
  } cases[] = {
      {TVideoTagList{{"tag.video.width", "720"}, {"tag.video.bitrate", "8"}}, 100},  // 1000 bytes a second
      {TVideoTagList{{"tag.video.bitrate", "0"}}, 0},
      {TVideoTagList{{"tag.video.bitrate", "fast"}}, 0},
      {TVideoTagList{{"tag.video.width", "720"}}, 0},
      {std::nullopt, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetVideoLength(path, [&](const QString&) { return c.tags; }), c.seconds);
  }
  // With no callback the file's own header is read, and zeros match no format.
  EXPECT_EQ(GetVideoLength(path), 0);
}

TEST(GetVideoLength, WithoutAReaderEstimatesFromTheFilesOwnHeader) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("header-only.mpg"));
  video_fixtures::Sequence sequence;
  sequence.bitRateUnits = 20;  // 8 kbit/s: 1000 bytes a second
  video_fixtures::WriteFixture(path, video_fixtures::SequenceHeader(sequence) + video_fixtures::GroupStart(),
                               100'000);
  Log::memory().clear();
  EXPECT_EQ(GetVideoLength(path), 100);
  // Shows that the 100 s came from the header and not from MediaInfo.
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("using MediaInfo")));
}

// Milliseconds are cut to seconds, not rounded, so 999.9 gives 0. That is a valid result, unlike
// the nullopt for texts that are no number, negative or too large for an int.
TEST(GetVideoLength, PlayTimeTextsAsSeconds) {
  const struct {
    const char* text;
    std::optional<int> seconds;
  } cases[] = {{"5025", 5},          {"5025.700", 5},         {"999.9", 0},
               {" 61000 ", 61},      {"abc", std::nullopt},   {"", std::nullopt},
               {"-5", std::nullopt}, {"1e300", std::nullopt}, {"12:30", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(PlayTimeToSeconds(QString::fromUtf8(c.text)), c.seconds) << c.text;
}
