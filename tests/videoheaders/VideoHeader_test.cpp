/*
 * Checks the tags VideoHeaderReader tells for AVI, QuickTime and MPEG headers. In the table tests,
 * fixture bytes go through readFixture into a temporary file, the reader turns them into a tag
 * list, and expectTags compares the tags a case names. Values are texts, with durations in
 * milliseconds and bit rates in kbit/s. Other tests read from a QBuffer, whole or cut short. The
 * last one only writes seed files, and only on request.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include "tests/support/TestEnvironment.h"
#include "tests/videoheaders/VideoHeaderFixtures.h"
#include "videoheaders/VideoHeaderFields.h"
#include "videoheaders/VideoHeaderReader.h"

using namespace video_fixtures;

namespace {

// The value of key in tags, empty when the key is not there.
QString tagValue(const std::optional<TVideoTagList>& tags, const char* key) {
  if (!tags) return {};
  for (const auto& [name, value] : *tags)
    if (name == QLatin1String(key)) return value;
  return {};
}

// The file name has no extension, so the format can come from the bytes alone. The folder is
// deleted on return, after Read has finished.
std::optional<TVideoTagList> readFixture(const QByteArray& bytes, qint64 totalBytes = 0) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("clip"));
  WriteFixture(path, bytes, totalBytes);
  return VideoHeaderReader().Read(path);
}

// Expected tag values; null leaves a tag unchecked, "" expects it missing.
struct Expected {
  // Cases fill these by position, so their order matters, and fields left off the end stay null
  // and unchecked.
  const char* format = nullptr;
  const char* width = nullptr;
  const char* height = nullptr;
  const char* fps = nullptr;
  const char* duration = nullptr;
  const char* bitrate = nullptr;
  const char* codec = nullptr;
};

void expectTags(const std::optional<TVideoTagList>& tags, const Expected& expected, const char* name) {
  // A failed ASSERT leaves this function only, so the caller still goes on with its next case.
  ASSERT_TRUE(tags.has_value()) << name;
  const std::pair<const char*, const char*> checks[] = {
      {"tag.video.format", expected.format},     {"tag.video.width", expected.width},
      {"tag.video.height", expected.height},     {"tag.video.fps", expected.fps},
      {"tag.video.duration", expected.duration}, {"tag.video.bitrate", expected.bitrate},
      {"tag.video.codec", expected.codec}};
  for (const auto& [key, value] : checks)
    if (value) EXPECT_EQ(tagValue(tags, key), QString::fromLatin1(value)) << name << " " << key;
}

QByteArray mpeg1ProgramStream() {
  Sequence sequence;
  sequence.bitRateUnits = 2875;  // 1150 kbit/s, not taken: the pack told the rate first
  // 3528 units of 50 bytes a second make the 1411 kbit/s that the cases expect.
  return Mpeg1Pack(3528) + SystemHeaderPacket() + VideoPacketStart() + SequenceHeader(sequence) +
         GroupStart();
}

QByteArray mpeg2ElementaryStream(bool withExtension) {
  Sequence sequence;
  sequence.width = 720;
  sequence.height = 576;
  sequence.bitRateUnits = 15000;  // 6000 kbit/s
  // An extension of zeros changes neither size nor rate; its presence alone makes the expected
  // format MPEG-2 instead of MPEG-1.
  return SequenceHeader(sequence) + (withExtension ? SequenceExtension(0, 0, 0, 0) : QByteArray()) +
         GroupStart();
}

// An elementary stream whose only known value is the bit rate.
QByteArray bitRateOnlyStream(quint32 kilobitsPerSecond) {
  Sequence sequence;
  sequence.frameRateCode = 0;
  // 8000 gives 20000 units. The field has 18 bits, so rates above 104857 kbit/s do not fit, and an
  // odd rate is rounded down.
  sequence.bitRateUnits = kilobitsPerSecond * 5 / 2;  // units of 0.4 kbit/s
  return SequenceHeader(sequence) + GroupStart();
}

}  // namespace

// Compares the whole list, so an extra tag or another order fails too, which expectTags would let
// pass. 25 frames of 40 ms last 1000 ms.
TEST(VideoHeaderReader, ListsEveryKnownValueInOrderAsUnsignedTexts) {
  Avi avi;
  avi.microsecondsPerFrame = 40000;
  avi.totalFrames = 25;
  const std::optional<TVideoTagList> tags = readFixture(AviFile(avi), 125'000);  // 1 s in 125000 bytes
  const TVideoTagList expected{{"tag.video.format", "AVI"},    {"tag.video.width", "320"},
                               {"tag.video.height", "240"},    {"tag.video.fps", "25"},
                               {"tag.video.duration", "1000"}, {"tag.video.bitrate", "1000"},
                               {"tag.video.codec", "DIVX"}};
  EXPECT_EQ(tags, expected);
}

TEST(VideoHeaderReader, ReadsAviMainAndFirstStreamHeaders) {
  Avi plain;
  Avi ntsc;
  // At the rounded rate of 30, 1798 frames last 59933 ms, the expected value; the frame time
  // itself would give 59994.
  ntsc.microsecondsPerFrame = 33367;  // 29.97 a second, counted as 30
  ntsc.totalFrames = 1798;
  // The only stream is not "vids", so its handler must not be told as the video codec.
  Avi audioFirst;
  audioFirst.streamType = "auds";
  // With no usable rate, the expected 30000 ms is 10 frames times the frame time.
  Avi longFrames;  // three seconds a frame: the rate rounds to 0
  longFrames.microsecondsPerFrame = 3'000'000;
  longFrames.totalFrames = 10;
  // Width and height, at offsets 32 and 36, are still expected. After the declared 32 bytes the
  // next chunk would begin at the width field, so no codec is found.
  Avi shortMainHeader;
  shortMainHeader.mainHeaderBytes = 32;
  // Without a frame time there is no duration, and so no bit rate from the file size either.
  Avi noFrameTime;
  noFrameTime.microsecondsPerFrame = 0;
  Avi longerMainHeader;  // fields past the ones read are skipped by the declared size
  longerMainHeader.mainHeaderBytes = 120;
  const struct {
    const char* name;
    Avi avi;
    Expected expected;
  } cases[] = {
      {"25 fps", plain, {"AVI", "320", "240", "25", "60000", nullptr, "DIVX"}},
      {"29.97 fps", ntsc, {"AVI", nullptr, nullptr, "30", "59933", nullptr, "DIVX"}},
      {"audio stream first", audioFirst, {"AVI", "320", "240", "25", "60000", nullptr, ""}},
      {"frame time of 3 s", longFrames, {"AVI", nullptr, nullptr, "", "30000", nullptr, "DIVX"}},
      {"avih shorter than its fields", shortMainHeader, {"AVI", "320", "240", "25", "60000", nullptr, ""}},
      {"no frame time", noFrameTime, {"AVI", "320", "240", "", "", "", "DIVX"}},
      {"avih longer than its fields",
       longerMainHeader,
       {"AVI", "320", "240", "25", "60000", nullptr, "DIVX"}},
  };
  for (const auto& c : cases) expectTags(readFixture(AviFile(c.avi)), c.expected, c.name);
}

// The cases also fix where reading stops: a track whose handler is not "mhlr" hides the good video
// track after it, and after "mdat" a "free" atom is not taken for the movie, though it holds the
// same header.
TEST(VideoHeaderReader, ReadsQuickTimePlayTimeAndTheLastVideoTrack) {
  const Track video{640, 480};
  const Track sound{0, 0, "mhlr", "soun"};
  // This later video track replaces the first, but the sound track after it must not, with its
  // size of 0 x 0.
  const Track secondVideo{1280, 720};
  // 9000 ticks at 600 a second are 15 s, the 15000 ms expected wherever this header is reached.
  const QByteArray header = MovieHeader(600, 9000);
  const QByteArray mediaFirst = Atom("mdat", QByteArray(8, '\0'));
  // Atoms are walked by their sizes. Inside "moov", a size of 0 or 4 is less than an atom's own
  // 8-byte header and ends the walk: the track after it stays unread, the play time before it is
  // kept. At the top level, size 0 makes "mdat" run to the end of the file, over the "moov". A
  // time scale of 0 cannot divide, so no duration is told.
  const struct {
    const char* name;
    QByteArray bytes;
    Expected expected;
  } cases[] = {
      {"mdat before moov",
       QuickTimeFile(600, 9000, {video, sound}),
       {"QuickTime", "640", "480", "", "15000"}},
      {"moov first", Atom("moov", header + TrackAtom(video)), {"QuickTime", "640", "480", "", "15000"}},
      {"last video track wins",
       QuickTimeFile(600, 9000, {video, secondVideo, sound}),
       {"QuickTime", "1280", "720"}},
      {"no time scale", QuickTimeFile(0, 9000, {video}), {"QuickTime", "640", "480", "", "", ""}},
      {"mdat with a 64-bit size",
       Atom("mdat", QByteArray(8, '\0'), true) + Atom("moov", header + TrackAtom(video)),
       {"QuickTime", "640", "480", "", "15000"}},
      {"atom of size 0 ends the walk",
       mediaFirst + Atom("moov", header + QByteArray(4, '\0') + "free" + TrackAtom(video)),
       {"QuickTime", "", "", "", "15000"}},
      {"atom of size 4 ends the walk",
       mediaFirst + Atom("moov", header + QByteArray("\0\0\0\x04skip", 8) + TrackAtom(video)),
       {"QuickTime", "", "", "", "15000"}},
      {"mdat of size 0 hides the movie",
       QByteArray(4, '\0') + "mdat" + Atom("moov", header),
       {"QuickTime", "", "", "", ""}},
      {"track handler not mhlr stops",
       QuickTimeFile(600, 9000, {{320, 240, "dhlr", "vide"}, video}),
       {"QuickTime", "", "", "", "15000"}},
      {"movie after mdat must be moov", mediaFirst + Atom("free", header), {"QuickTime", "", "", "", ""}},
  };
  for (const auto& c : cases) expectTags(readFixture(c.bytes), c.expected, c.name);
}

TEST(VideoHeaderReader, ReadsMpegPacksAndSequenceHeaders) {
  // The extension comes after the matrices, so an expected MPEG-2 shows that the reader got past
  // their 64 bytes each.
  Sequence withMatrices;
  withMatrices.intraMatrix = true;
  withMatrices.nonIntraMatrix = true;
  Sequence intraOnly;
  intraOnly.intraMatrix = true;
  Sequence ntsc;
  ntsc.frameRateCode = 4;
  // High size bits 1 and 2 add 4096 and 8192, so 352 x 288 becomes 4448 x 8480. The rate factor (1
  // + 1) / (0 + 1) turns 25 into 50, and (0 + 1) / (1 + 1) turns 30 into 15. A default Sequence
  // has a variable bit rate, hence no bit rate and no duration in its case. 25200 pack units of
  // 400 bit/s are 10080 kbit/s.
  const struct {
    const char* name;
    QByteArray bytes;
    Expected expected;
  } cases[] = {
      {"MPEG-1 program stream", mpeg1ProgramStream(), {"MPEG-1", "352", "288", "25", nullptr, "1411"}},
      {"MPEG-1 pack in a CDXA file",
       CdxaFile(mpeg1ProgramStream()),
       {"MPEG-1", "352", "288", "25", nullptr, "1411"}},
      {"MPEG-2 elementary stream",
       mpeg2ElementaryStream(true),
       {"MPEG-2", "720", "576", "25", nullptr, "6000"}},
      {"no sequence extension",
       mpeg2ElementaryStream(false),
       {"MPEG-1", "720", "576", "25", nullptr, "6000"}},
      {"MPEG-2 program stream with stuffing",
       Mpeg2Pack(25200, 3) + VideoPacketStart() + SequenceHeader(ntsc) + SequenceExtension(0, 0, 0, 0),
       {"MPEG-2", "352", "288", "30", nullptr, "10080"}},
      {"size and rate extensions",
       SequenceHeader(Sequence{}) + SequenceExtension(1, 2, 1, 0),
       {"MPEG-2", "4448", "8480", "50", "", ""}},
      {"rate extension halving 30",
       SequenceHeader(ntsc) + SequenceExtension(0, 0, 0, 1),
       {"MPEG-2", nullptr, nullptr, "15"}},
      {"both quantiser matrices", SequenceHeader(withMatrices) + SequenceExtension(0, 0, 0, 0), {"MPEG-2"}},
      {"intra matrix only", SequenceHeader(intraOnly) + SequenceExtension(0, 0, 0, 0), {"MPEG-2"}},
      {"program stream ending before the video",
       Mpeg1Pack(3528) + SystemHeaderPacket(),
       {"MPEG-1", "", "", "", nullptr, "1411"}},
      // Searched no further than the first 16 MiB: a broken file of gigabytes is not read to its end.
      {"sequence header beyond the search",
       Mpeg1Pack(3528) + QByteArray(17 * 1024 * 1024, '\0') + VideoPacketStart() + SequenceHeader(ntsc),
       {"MPEG-1", "", "", "", nullptr, "1411"}},
      {"sequence header within the search",
       Mpeg1Pack(3528) + QByteArray(15 * 1024 * 1024, '\0') + VideoPacketStart() + SequenceHeader(ntsc),
       {"MPEG-1", "352", "288", "30", nullptr, "1411"}},
  };
  for (const auto& c : cases) expectTags(readFixture(c.bytes), c.expected, c.name);
}

// The file size links the two values: 10000000 bytes at 8000 kbit/s, which is 1000 bytes a
// millisecond, last 10000 ms.
TEST(VideoHeaderReader, FillsTheMissingDurationOrBitRateFromTheFileSize) {
  Avi oneMinute;  // 60000 ms in 750000 bytes: 100 kbit/s
  const struct {
    const char* name;
    QByteArray bytes;
    // 3 GiB lies beyond a signed 32-bit size: 3221225472 bytes at 1000 a millisecond give 3221225
    // ms.
    qint64 totalBytes;
    Expected expected;
  } cases[] = {
      {"duration from bit rate",
       bitRateOnlyStream(8000),
       10'000'000,
       {"MPEG-1", nullptr, nullptr, nullptr, "10000", "8000"}},
      {"bit rate from duration",
       AviFile(oneMinute),
       750'000,
       {"AVI", nullptr, nullptr, nullptr, "60000", "100"}},
      {"past 2 GiB",
       bitRateOnlyStream(8000),
       3LL << 30,
       {"MPEG-1", nullptr, nullptr, nullptr, "3221225", "8000"}},
  };
  for (const auto& c : cases) expectTags(readFixture(c.bytes, c.totalBytes), c.expected, c.name);
}

// Expects no list at all, not an empty one. The "ftyp" file is refused for its first atom,
// although a "moov" follows. A RIFF file is known by its form type in bytes 8 to 11, so 11 bytes
// end one short.
TEST(VideoHeaderReader, FilesOfNoKnownFormatGiveNothing) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"ISO file beginning with ftyp",
       Atom("ftyp", QByteArray("isom\0\0\0\0isom", 12)) + Atom("moov", MovieHeader(600, 9000))},
      {"text", "Just a play list, not a video at all.\n"},
      {"empty", ""},
      {"shorter than a signature", QByteArray("RIFF\0\0\0\0AVI", 11)},
      {"RIFF of another form", QByteArray("RIFF\0\0\0\0WAVEfmt ", 16)},
  };
  for (const auto& c : cases) EXPECT_EQ(readFixture(c.bytes), std::nullopt) << c.name;
  EXPECT_EQ(VideoHeaderReader().Read(dir.filePath(QStringLiteral("missing.avi"))), std::nullopt);
  EXPECT_EQ(VideoHeaderReader().Read(dir.path()), std::nullopt);
}

TEST(VideoHeaderReader, TruncatedHeadersEndWithWhatTheyTold) {
  Avi avi;
  const QByteArray fixtures[] = {
      AviFile(avi), QuickTimeFile(600, 9000, {{640, 480}}), mpeg1ProgramStream(),
      CdxaFile(Mpeg2Pack(25200, 3) + VideoPacketStart() + mpeg2ElementaryStream(true))};
  for (const QByteArray& whole : fixtures) {
    // Cuts at each length from 0 to one byte short, so fields also end halfway.
    for (qsizetype length = 0; length < whole.size(); ++length) {
      QByteArray bytes = whole.left(length);
      QBuffer buffer(&bytes);
      ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
      const std::optional<TVideoTagList> tags = VideoHeaderReader().Read(buffer);
      // Whatever was read, the format leads and no number is 0.
      if (!tags) continue;
      // A value the header did not give must be left out, not told as 0.
      for (const auto& [key, value] : *tags) EXPECT_NE(value, QStringLiteral("0")) << key.toStdString();
      if (!tagValue(tags, "tag.video.format").isEmpty()) EXPECT_EQ(tags->first().first, "tag.video.format");
    }
    // Cut at the last byte, most of the header is still told.
    QByteArray bytes = whole.left(whole.size() - 1);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // In these fixtures the size comes before the last byte. The message shows the first eight
    // bytes in hex to tell which one failed.
    EXPECT_FALSE(tagValue(VideoHeaderReader().Read(buffer), "tag.video.width").isEmpty())
        << whole.toHex().left(16).data();
  }
}

TEST(VideoHeaderReader, ReadsABufferAsItReadsAFile) {
  QByteArray bytes = AviFile(Avi{});
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  EXPECT_EQ(VideoHeaderReader().Read(buffer), readFixture(bytes));
}

// 2.5 becoming 3 rules out rounding to even. Converting NaN or a double beyond 32 bits straight to
// quint32 is undefined in C++, so those results are fixed here: 2^32 wraps to 0, 2^32 + 1 to 1,
// and NaN gives 0.
TEST(VideoHeaderFields, RoundsHalfUpKeepingTheLow32Bits) {
  const struct {
    double value;
    quint32 expected;
  } cases[] = {{0.5, 1},          {1.4999, 1},       {2.5, 3},
               {29.97, 30},       {-0.4, 0},         {4294967295.4, 4294967295u},
               {4294967296.0, 0}, {4294967297.0, 1}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(VideoHeaderFields::RoundHalfUp(c.value), c.expected) << c.value;
}

// Writes the fixtures above as the video fuzz target's seeds when
// QORVANE_WRITE_VIDEO_SEEDS names a folder: ctest leaves it unset.
TEST(VideoHeaderSeeds, WrittenOnRequest) {
  const QString folder = qEnvironmentVariable("QORVANE_WRITE_VIDEO_SEEDS");
  // An unset variable reads as empty, and the skip leaves the test before anything is written.
  if (folder.isEmpty())
    GTEST_SKIP() << "set QORVANE_WRITE_VIDEO_SEEDS to tests/fuzz/video-seeds to write them";
  QDir().mkpath(folder);
  Avi audioFirst;
  audioFirst.streamType = "auds";
  Avi longFrames;
  longFrames.microsecondsPerFrame = 3'000'000;
  Avi shortMainHeader;
  shortMainHeader.mainHeaderBytes = 32;
  const QByteArray header = MovieHeader(600, 9000);
  const QByteArray mediaFirst = Atom("mdat", QByteArray(8, '\0'));
  // The names become file names in one folder, so they must differ.
  const std::pair<const char*, QByteArray> seeds[] = {
      {"avi", AviFile(Avi{})},
      {"avi-audio-first", AviFile(audioFirst)},
      {"avi-frame-time-3s", AviFile(longFrames)},
      {"avi-short-avih", AviFile(shortMainHeader)},
      {"quicktime", QuickTimeFile(600, 9000, {{640, 480}, {0, 0, "mhlr", "soun"}})},
      {"quicktime-size-0", mediaFirst + Atom("moov", header + QByteArray(4, '\0') + "free")},
      {"quicktime-size-1",
       Atom("mdat", QByteArray(8, '\0'), true) + Atom("moov", header + TrackAtom({320, 240}))},
      {"mpeg1-program", mpeg1ProgramStream()},
      {"mpeg1-cdxa", CdxaFile(mpeg1ProgramStream())},
      {"mpeg2-program", Mpeg2Pack(25200, 3) + VideoPacketStart() + mpeg2ElementaryStream(true)},
      {"mpeg2-elementary", mpeg2ElementaryStream(true)},
      {"mpeg-no-extension", mpeg2ElementaryStream(false)},
      {"mpeg-matrices", SequenceHeader({352, 288, 3, 0x3FFFF, true, true}) + SequenceExtension(1, 1, 1, 0)},
      {"ftyp", Atom("ftyp", QByteArray("isom\0\0\0\0isom", 12))},
      {"text", "Just a play list, not a video at all.\n"},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : seeds) writeFileBytes(QDir(folder).filePath(QLatin1String(name)), bytes);
}
