// File streams over generated WAV, FLAC, MP3 and Ogg files: lengths, seeking, decoding, auto-free
// and the errors of files that cannot be played.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioLibrary.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"

namespace {

using AudioFixtures::Format;

// 3.000 s at 44.1 kHz stereo in 16-bit bytes.
constexpr int64_t kThreeSecondBytes = 3 * 44100 * 4;

// Reads blocks of 40000 bytes, or 20000 samples, until a read returns nothing. The result counts
// bytes, so got / 2 samples are kept and a short last block adds no stale data. An error ends the
// loop just as the end of the file does, so callers have to check how much they received.
std::vector<int16_t> decodeAll(AudioHandle channel) {
  std::vector<int16_t> samples;
  std::vector<int16_t> block(20000);
  while (true) {
    const int64_t got = AudioLibrary::readDecoded(channel, block.data(), 40000);
    if (got <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + got / 2);
  }
  return samples;
}

// Gives each test a folder of its own for generated files. QTemporaryDir deletes it together with
// the fixture, so paths must not outlive the test.
class AudioFileStream : public NoSoundDeviceTest {
 protected:
  // Each call writes a new file, tone0, tone1 and so on, so one test can ask for the same format
  // repeatedly without overwriting a file that a channel still has open. The default tone is the
  // three-second 440 Hz one that the length checks rely on.
  QString file(Format format, const AudioFixtures::Tone& tone = {}) {
    const QString path =
        AudioFixtures::writeTone(folder_.path(), QStringLiteral("tone%1").arg(serial_++), format, tone);
    EXPECT_FALSE(path.isEmpty());
    return path;
  }
  QTemporaryDir folder_;
  int serial_ = 0;
};

}  // namespace

TEST_F(AudioFileStream, LosslessFilesHaveTheirExactLength) {
  for (Format format : {Format::Wav, Format::Flac}) {
    SCOPED_TRACE(AudioFixtures::extension(format).toStdString());
    // The length must be the same whether the file is scanned beforehand, opened to play or opened
    // to decode. Only the decode-only channel can also be read to its end, which proves the
    // reported 529200 bytes against the real data.
    for (uint32_t flags : {0u, AudioFlags::kPrescan, AudioFlags::kDecodeOnly}) {
      const AudioHandle channel = AudioLibrary::createFileStream(file(format), flags);
      ASSERT_NE(channel, 0u) << AudioErrors::last();
      EXPECT_EQ(AudioLibrary::length(channel), kThreeSecondBytes);
      EXPECT_DOUBLE_EQ(AudioLibrary::bytesToSeconds(channel, AudioLibrary::length(channel)), 3.0);
      if (flags & AudioFlags::kDecodeOnly) {
        EXPECT_EQ(static_cast<int64_t>(decodeAll(channel).size()) * 2, kThreeSecondBytes);
      }
      AudioLibrary::freeChannel(channel);
    }
  }
}

TEST_F(AudioFileStream, LossyFilesDecodeToAboutTheirLength) {
  // An MP3's prescan counts its frames less the encoder delay and padding recorded by LAME.
  const struct {
    Format format;
    uint32_t flags;
    int64_t toleranceFrames;
  } cases[] = {{Format::Mp3, AudioFlags::kPrescan, 1152}, {Format::Ogg, 0, 1152}, {Format::Wma, 0, 2048}};
  for (const auto& c : cases) {
    SCOPED_TRACE(AudioFixtures::extension(c.format).toStdString());
    const QString path = file(c.format);
    const AudioHandle channel = AudioLibrary::createFileStream(path, c.flags);
    ASSERT_NE(channel, 0u) << AudioErrors::last();
    // A stereo 16-bit frame has 4 bytes, and 3 s are 132300 frames. Lossy codecs work in blocks,
    // so the length may be off by the tolerance given for each format.
    EXPECT_NEAR(AudioLibrary::length(channel) / 4, 132300, c.toleranceFrames);
    const AudioHandle decoder = AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly);
    const std::vector<int16_t> samples = decodeAll(decoder);
    // Two samples make a frame. This count comes from the decoded data and not from the reported
    // length, so the two are checked independently.
    EXPECT_NEAR(static_cast<int64_t>(samples.size()) / 2, 132300, c.toleranceFrames);
    // The tone survives encoding: 440 Hz at about half scale.
    std::vector<float> asFloat(samples.begin(), samples.end());
    // The samples were converted without scaling, which does not matter since only zero crossings
    // are counted. Frames 10000 to 120000 leave out the start and the end, where encoder padding
    // could disturb the count.
    EXPECT_NEAR(DspSignals::zeroCrossingFrequency(asFloat, 2, 0, 10000, 120000, 44100), 440.0, 0.5);
  }
}

TEST_F(AudioFileStream, SeekingLandsOnTheExactSample) {
  // MP3 needs frames before the target to refill its bit reservoir; the decoder rolls in from
  // there and drops what lies before the target.
  for (Format format : {Format::Wav, Format::Flac, Format::Mp3, Format::Ogg}) {
    SCOPED_TRACE(AudioFixtures::extension(format).toStdString());
    const QString path = file(format);
    const AudioHandle whole = AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly);
    // The yardstick is the same file decoded from its start, not the generated tone, because a
    // lossy format does not give the original samples back.
    const std::vector<int16_t> reference = decodeAll(whole);
    const AudioHandle channel =
        AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly | AudioFlags::kPrescan);
    // 264600 bytes are 66150 frames, or 1.5 s, the middle of the file. In the reference the same
    // place is sample 132300, as each sample has 2 bytes.
    ASSERT_TRUE(AudioLibrary::setPosition(channel, 264600));
    EXPECT_EQ(AudioLibrary::position(channel), 264600);
    std::vector<int16_t> block(2000);
    ASSERT_EQ(AudioLibrary::readDecoded(channel, block.data(), 4000), 4000);
    // Equality over 2000 samples fails if the seek lands even one frame away, since the tone would
    // then be shifted.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), reference.begin() + 264600 / 2));
    EXPECT_EQ(AudioLibrary::position(channel), 264600 + 4000);
    // Beyond the end is refused and changes nothing.
    EXPECT_FALSE(AudioLibrary::setPosition(channel, kThreeSecondBytes + 4));
    EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::Position));
    EXPECT_EQ(AudioLibrary::position(channel), 264600 + 4000);
  }
}

TEST_F(AudioFileStream, PlayingChannelCountsPlayedFramesAndSoundsAfterASeek) {
  const AudioHandle channel = AudioLibrary::createFileStream(file(Format::Wav), AudioFlags::kPrescan);
  ASSERT_TRUE(AudioLibrary::play(channel));
  render(500.0);
  EXPECT_EQ(AudioLibrary::position(channel), 22050 * 4);
  ASSERT_TRUE(AudioLibrary::setPosition(channel, 264600));
  const std::vector<float> out = render(100.0);
  EXPECT_EQ(AudioLibrary::position(channel), 264600 + 4410 * 4);
  // The level is measured from the first frame after the seek. A gap of roughly 100 silent frames
  // out of 4410 would already cost the 0.1 dB allowed.
  EXPECT_NEAR(DspSignals::rmsDb(out, 2, 0, 0, 4410), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.1);
}

TEST_F(AudioFileStream, AutoFreeChannelGoesAwayAtItsEnd) {
  const AudioHandle channel =
      AudioLibrary::createFileStream(file(Format::Flac), AudioFlags::kAutoFree | AudioFlags::kPrescan);
  int freed = 0;
  // The callback counts instead of setting a flag, so being told twice of the same end would fail
  // the test as well.
  AudioLibrary::setSync(channel, AudioSyncType::Free, 0,
                        [&](AudioHandle, AudioHandle, uint32_t) { ++freed; });
  ASSERT_TRUE(AudioLibrary::play(channel));
  // 2990 ms stop just short of the three seconds and the next 30 pass them, so the channel is seen
  // alive right before its end and gone right after.
  render(2990.0);
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(AudioLibrary::isActive(channel), ChannelState::Playing);
  render(30.0);
  // Callbacks may still be pending when render() returns, so the counter is read only after they
  // have run.
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(AudioLibrary::isActive(channel), ChannelState::Stopped);
  EXPECT_EQ(AudioLibrary::position(channel), -1);
  EXPECT_EQ(AudioErrors::last(), 5);
  EXPECT_EQ(freed, 1);
}

// The counterpart of the test above: the end is reported once, but the handle stays valid, keeps
// its position at 529200 bytes and can be played again.
TEST_F(AudioFileStream, ChannelWithoutAutoFreeStopsAtItsEndAndStays) {
  const AudioHandle channel = AudioLibrary::createFileStream(file(Format::Wav), 0);
  int ended = 0;
  AudioLibrary::setSync(channel, AudioSyncType::End, 0, [&](AudioHandle, AudioHandle, uint32_t) { ++ended; });
  ASSERT_TRUE(AudioLibrary::play(channel));
  render(3100.0);
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(AudioLibrary::isActive(channel), ChannelState::Stopped);
  EXPECT_EQ(AudioLibrary::position(channel), kThreeSecondBytes);
  // The second argument restarts from the beginning. The position afterwards is just the 100 ms
  // played since, not a count that goes on from the end.
  EXPECT_TRUE(AudioLibrary::play(channel, true));
  render(100.0);
  EXPECT_EQ(AudioLibrary::position(channel), 4410 * 4);
}

TEST_F(AudioFileStream, TrackerModuleHasItsLengthWithoutPlaying) {
  const QString path = AudioFixtures::writeTrackerModule(folder_.path(), "song.mod");
  const AudioHandle module = AudioLibrary::loadModule(path, 0x60200);
  ASSERT_NE(module, 0u) << AudioErrors::last();
  // The length is asked for before anything is played, so it has to be worked out from the
  // module's own data.
  EXPECT_NEAR(AudioLibrary::bytesToSeconds(module, AudioLibrary::length(module)),
              AudioFixtures::kTrackerModuleSeconds, 0.05);
  EXPECT_TRUE(AudioLibrary::freeChannel(module));
  // The engine's first try, a file stream, gets the same length.
  const AudioHandle stream = AudioLibrary::createFileStream(path, 0x60000);
  EXPECT_NEAR(AudioLibrary::bytesToSeconds(stream, AudioLibrary::length(stream)),
              AudioFixtures::kTrackerModuleSeconds, 0.05);
}

TEST_F(AudioFileStream, FilesThatCannotPlayGiveTheirErrorCode) {
  const QString text = AudioFixtures::writeBytes(folder_.path(), "notes.txt", "This is not a sound file.\n");
  // OptimFROG has no FFmpeg decoder: its files are an unsupported format.
  const QString optimFrog =
      AudioFixtures::writeBytes(folder_.path(), "song.ofr", QByteArray("OFR ") + QByteArray(4000, '\x11'));
  // The missing file must be told apart from files that open but hold no sound that can be
  // decoded: the first gives FileOpen, the others FileFormat.
  const struct {
    QString path;
    AudioError error;
  } cases[] = {
      {text, AudioError::FileFormat},
      {folder_.filePath("missing.mp3"), AudioError::FileOpen},
      {optimFrog, AudioError::FileFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // Opening to play and opening to decode must fail alike. The code is read straight after the
    // call, before another library call could replace it.
    for (uint32_t flags : {0u, AudioFlags::kDecodeOnly}) {
      EXPECT_EQ(AudioLibrary::createFileStream(c.path, flags), 0u);
      EXPECT_EQ(AudioErrors::last(), static_cast<int>(c.error));
    }
  }
}
