// The mixing path: other rates and layouts are brought to the device format at pitch and level,
// and nothing on the path allocates.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/RealTimeScope.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"

namespace {
// Checks that sound in other formats reaches the device at the right pitch and level, and that
// mixing makes no heap allocation. To count allocations, the global operator new and the C
// allocation functions are replaced by versions that raise one shared counter while
// RealTimeScope::active() is true. The allocation test sets up a busy mix, renders a little,
// zeroes the counter and then renders the stretch it judges.
std::atomic<int> realTimeAllocations{0};
}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Counts allocations on the mixing thread; sanitizer builds keep their own allocator.
void* operator new(std::size_t size) {
  // One new can count twice, here and in the replaced malloc below; the test compares with zero,
  // so the exact number doesn't matter.
  if (RealTimeScope::active()) ++realTimeAllocations;
  // malloc(0) may return null, which would look like a failure and throw, so an empty request asks
  // for one byte.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

// The C allocator too, which FFmpeg and SoundTouch use: these forward to glibc's own functions, so
// glibc's free() releases what they return.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
  if (RealTimeScope::active()) ++realTimeAllocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  if (RealTimeScope::active()) ++realTimeAllocations;
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
  if (RealTimeScope::active()) ++realTimeAllocations;
  return __libc_realloc(memory, size);
}
int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  if (RealTimeScope::active()) ++realTimeAllocations;
  *memory = __libc_memalign(alignment, size);
  // posix_memalign reports failure through its return value, not through errno.
  return *memory ? 0 : ENOMEM;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  if (RealTimeScope::active()) ++realTimeAllocations;
  return __libc_memalign(alignment, size);
}
}
// Tells the allocation test that the counter is live; without the replacements it would stay at
// zero and the test would pass without proving anything.
#define QV_COUNTS_ALLOCATIONS 1
#endif

namespace {

class AudioRealTime : public NoSoundDeviceTest {
 protected:
  QTemporaryDir folder_;
};

}  // namespace

TEST_F(AudioRealTime, OtherRatesAndLayoutsPlayAtPitchAndLevel) {
  const struct {
    int rate;
    int channels;
  } formats[] = {{48000, 2}, {22050, 1}, {44100, 1}, {96000, 2}};
  for (const auto& format : formats) {
    SCOPED_TRACE(testing::Message() << format.rate << " Hz, " << format.channels << " channels");
    AudioFixtures::Tone tone;
    tone.sampleRate = format.rate;
    tone.channels = format.channels;
    tone.frequency = 1000.0;
    tone.seconds = 1.0;
    const QString path =
        AudioFixtures::writeTone(folder_.path(), QString("t%1_%2").arg(format.rate).arg(format.channels),
                                 AudioFixtures::Format::Wav, tone);
    const AudioHandle channel = AudioLibrary::createFileStream(path, 0);
    ASSERT_NE(channel, 0u);
    // Length is in bytes of 16-bit samples: one second at 22050 Hz mono is 22050 * 1 * 2 = 44100.
    EXPECT_EQ(AudioLibrary::length(channel), static_cast<int64_t>(format.rate) * format.channels * 2);
    AudioLibrary::play(channel);
    const std::vector<float> out = render(500.0);
    for (int side = 0; side < 2; ++side) {
      // 500 ms is 22050 output frames; the window leaves out the first 2205 (50 ms), where the
      // sound starts up.
      EXPECT_NEAR(DspSignals::zeroCrossingFrequency(out, 2, side, 2205, 22050, 44100), 1000.0, 0.5);
      // A sine peaking at 0.5 has an RMS of 0.5 / sqrt(2), about -9.03 dB; mono files must reach
      // it on both sides.
      EXPECT_NEAR(DspSignals::rmsDb(out, 2, side, 2205, 22050), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.1);
    }
    // The position is what has been heard: the resampler's filter delay (under a millisecond) is
    // not counted yet.
    const int64_t frameBytes = format.channels * 2;
    // Counted in frames at the file's own rate: for 48000 Hz, 24000 give or take 48, which is one
    // millisecond.
    EXPECT_NEAR(AudioLibrary::position(channel) / frameBytes, format.rate / 2, format.rate / 1000);
    AudioLibrary::freeChannel(channel);
  }
}

TEST_F(AudioRealTime, MixingAllocatesNothing) {
#ifndef QV_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocation counting is off under the sanitizers";
#endif
  AudioFixtures::Tone tone;
  tone.sampleRate = 48000;
  const QString path = AudioFixtures::writeTone(folder_.path(), "t48", AudioFixtures::Format::Flac, tone);
  const AudioHandle file = AudioLibrary::createFileStream(path, AudioFlags::kAutoFree);
  for (int band = 0; band < 10; ++band) AudioLibrary::setFx(file, AudioFxType::ParametricEq, 11 + band);
  AudioLibrary::setFx(file, AudioFxType::Reverb, 10);
  AudioLibrary::setDsp(
      file,
      [](AudioHandle, AudioHandle, float* frames, int count, int channels) {
        for (int i = 0; i < count * channels; ++i) frames[i] *= 0.9f;
      },
      0);
  AudioLibrary::setSync(file, AudioSyncType::SlideEnd, 0, [](AudioHandle, AudioHandle, uint32_t) {});
  const AudioHandle push = AudioLibrary::createPushStream(22050, 1, 0);
  // One second of mono sound in 44100 bytes, so this stream runs dry early in the 3500 ms render.
  std::vector<int16_t> pushed(22050, 1000);
  AudioLibrary::putData(push, pushed.data(), 44100);
  AudioLibrary::play(file);
  AudioLibrary::play(push);
  AudioLibrary::slideAttribute(file, AudioAttribute::Volume, 0.2f, 300);
  // Lets the first mixing steps pass uncounted, yet stops well before the 300 ms slide ends, so
  // the slide's end falls in the counted stretch.
  render(100.0);
  realTimeAllocations = 0;
  render(3500.0);  // slide end, push underrun, file end and auto-free
  AudioLibrary::waitForSyncs();
  EXPECT_EQ(realTimeAllocations, 0);
  // The file channel frees itself at its end, and a handle that is gone reports Stopped.
  EXPECT_EQ(AudioLibrary::isActive(file), ChannelState::Stopped);
}
