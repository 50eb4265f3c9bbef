// Broken files end in an error or an early end, never a crash or a hang, and channels leave
// nothing behind when freed. Also run under AddressSanitizer.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <thread>

#include "platform/audio/AudioLibrary.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"

namespace {

using AudioFixtures::Format;

// Feeds the library empty, random, cut and damaged files, and expects each to be refused with a
// known error or to come to an end within set bounds. Good files are written to a temporary
// folder, read back as bytes, spoiled and written again under a new name. The remaining tests
// create and free many channels, first in sequence and then from two threads against a device that
// mixes by itself, and compare the live channel count with the one taken at the start.
QByteArray readAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
QByteArray randomBytes(int size, uint32_t seed) {
  std::mt19937 generator(seed);
  QByteArray bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// Decodes to the end; the byte count decoded (bounded, so a decoder that never ends fails the test
// instead of hanging it).
int64_t drain(AudioHandle channel) {
  std::vector<int16_t> block(20000);
  int64_t total = 0;
  // At most 1000 blocks of 40000 bytes, 40 million in all, far beyond what the short test files
  // hold.
  for (int i = 0; i < 1000; ++i) {
    const int64_t got = AudioLibrary::readDecoded(channel, block.data(), 40000);
    // An error and a normal end both stop the loop, since a broken file may end either way.
    if (got <= 0) return total;
    total += got;
  }
  ADD_FAILURE() << "decoding did not end";
  return total;
}

class AudioReliability : public NoSoundDeviceTest {
 protected:
  QTemporaryDir folder_;
};

}  // namespace

TEST_F(AudioReliability, BrokenFilesFailOrEndEarly) {
  AudioFixtures::Tone tone;
  tone.seconds = 1.0;
  // The RIFF and OggS prefixes are the real signatures of those formats, so that noise looks like
  // a proper file in its first four bytes.
  std::vector<std::pair<QString, QByteArray>> broken = {
      {"empty.mp3", QByteArray()},
      {"noise.mp3", randomBytes(50000, 1)},
      {"noise.flac", randomBytes(50000, 2)},
      {"noise.wav", QByteArray("RIFF") + randomBytes(50000, 3)},
      {"noise.ogg", QByteArray("OggS") + randomBytes(50000, 4)},
  };
  for (Format format : {Format::Wav, Format::Flac, Format::Mp3, Format::Ogg}) {
    const QByteArray whole = readAll(AudioFixtures::writeTone(folder_.path(), "whole", format, tone));
    const QString ext = AudioFixtures::extension(format);
    // Cuts of 16 and 200 bytes keep little more than the start of the headers, while half a file
    // begins properly and then breaks off.
    for (qsizetype keep : {qsizetype{16}, qsizetype{200}, whole.size() / 2})
      broken.push_back({QString("cut%1.%2").arg(keep).arg(ext), whole.left(keep)});
    // Damage in the middle: the sound around it still decodes.
    QByteArray damaged = whole;
    // As many bytes go in as come out, so the data after the damage keeps its offset.
    damaged.replace(whole.size() / 2, 2000, randomBytes(2000, 5));
    broken.push_back({"damaged." + ext, damaged});
  }
  for (const auto& [name, bytes] : broken) {
    SCOPED_TRACE(name.toStdString());
    const QString path = AudioFixtures::writeBytes(folder_.path(), name, bytes);
    // Each file goes both ways: decoded directly by the test, and played by the mixer on a channel
    // that frees itself.
    for (uint32_t flags : {AudioFlags::kDecodeOnly | AudioFlags::kPrescan, AudioFlags::kAutoFree}) {
      const AudioHandle channel = AudioLibrary::createFileStream(path, flags);
      if (channel == 0) {
        EXPECT_TRUE(AudioErrors::last() == 41 || AudioErrors::last() == 2) << AudioErrors::last();
        continue;
      }
      if (flags & AudioFlags::kDecodeOnly) {
        // 352800 bytes are two seconds of 16-bit stereo at 44100 Hz, twice the length of the tone.
        EXPECT_LE(drain(channel), 2 * 44100 * 4);
        // A seek after the end, to a quarter of a second (44100 of 176400 bytes a second). It may
        // fail on a broken file, so its result is ignored; the second drain only has to end.
        AudioLibrary::setPosition(channel, 44100);
        drain(channel);
        AudioLibrary::freeChannel(channel);
      } else {
        ASSERT_TRUE(AudioLibrary::play(channel));
        render(2500.0);
        AudioLibrary::waitForSyncs();
        EXPECT_EQ(AudioLibrary::isActive(channel), ChannelState::Stopped);
      }
    }
  }
}

TEST_F(AudioReliability, HundredChannelsCreatedAndFreedLeaveNothing) {
  AudioFixtures::Tone tone;
  tone.seconds = 0.5;
  const QString path = AudioFixtures::writeTone(folder_.path(), "tone", Format::Flac, tone);
  const int before = AudioLibrary::liveChannelCount();
  for (int i = 0; i < 100; ++i) {
    // 34 of the 100 channels are decode-only and the other 66 are played, so both kinds are freed
    // partway through their sound.
    const uint32_t flags = i % 3 == 0 ? AudioFlags::kDecodeOnly : AudioFlags::kPrescan;
    const AudioHandle channel = AudioLibrary::createFileStream(path, flags);
    ASSERT_NE(channel, 0u);
    AudioLibrary::setFx(channel, AudioFxType::ParametricEq, 11);
    AudioLibrary::setFx(channel, AudioFxType::Reverb, 10);
    AudioLibrary::setSync(channel, AudioSyncType::Free, 0, [](AudioHandle, AudioHandle, uint32_t) {});
    if (flags & AudioFlags::kDecodeOnly) {
      std::vector<int16_t> block(2000);
      AudioLibrary::readDecoded(channel, block.data(), 4000);
    } else {
      AudioLibrary::play(channel);
      render(20.0);
    }
    ASSERT_TRUE(AudioLibrary::freeChannel(channel));
  }
  // Lets outstanding Free callbacks finish before the channels are counted.
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(AudioLibrary::liveChannelCount(), before);
}

TEST(AudioConcurrency, ChannelsComeAndGoWhileTheDeviceMixesOnItsOwnThread) {
  // The steady-clock "No sound" device mixes on its own thread while two threads create, play,
  // slide, read and free channels, and sync callbacks free channels too. Nothing waits for time:
  // the point is that no interleaving crashes, deadlocks or leaks (run under AddressSanitizer).
  AudioLibrary::setNullDeviceVirtualClock(false);
  // This test has no fixture, so it opens the device itself and closes it with shutdown below.
  ASSERT_TRUE(AudioLibrary::init(1));
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.seconds = 0.05;
  const QString path = AudioFixtures::writeTone(folder.path(), "short", Format::Wav, tone);
  const std::vector<int16_t> pushed = AudioFixtures::sineInt16(tone);
  const int before = AudioLibrary::liveChannelCount();
  auto work = [&](bool push) {
    // Each thread has its own buffer; path and pushed are shared but only read.
    std::vector<float> spectrum(2048);
    for (int i = 0; i < 150; ++i) {
      const AudioHandle channel =
          push ? AudioLibrary::createPushStream(44100, 2, 0)
               : AudioLibrary::createFileStream(path, i % 2 ? AudioFlags::kAutoFree : 0);
      if (push) AudioLibrary::putData(channel, pushed.data(), static_cast<int64_t>(pushed.size()) * 2);
      AudioLibrary::setFx(channel, AudioFxType::ParametricEq, 11);
      // This callback may free the channel while the loop below is still using it, so the calls
      // after it don't check their results.
      AudioLibrary::setSync(
          channel, AudioSyncType::SlideEnd, 0,
          [](AudioHandle, AudioHandle handle, uint32_t) { AudioLibrary::freeChannel(handle); });
      AudioLibrary::play(channel);
      // Slides last 1 to 20 ms, shorter than the 50 ms tone. Zero must not occur, because a slide
      // of no length raises no SlideEnd sync.
      AudioLibrary::slideAttribute(channel, AudioAttribute::Volume, 0.0f, 1 + i % 20);
      AudioLibrary::readFft(channel, spectrum.data());
      // Every third channel is also freed here, in a race with its own callback or auto-free.
      if (i % 3 == 0) {
        AudioLibrary::lockChannel(channel, true);
        AudioLibrary::lockChannel(channel, false);
        AudioLibrary::freeChannel(channel);
      }
    }
  };
  std::thread pusher(work, true);
  work(false);
  // The other thread uses this test's locals and the library, so it must finish before shutdown.
  pusher.join();
  AudioLibrary::shutdown();
  EXPECT_EQ(AudioLibrary::liveChannelCount(), before);
}
