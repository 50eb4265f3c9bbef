// Effects on channels: the equaliser band and reverb records, DSP order and saturation, the
// spectrum of what a channel played, and the pitch of a tempo channel.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "tests/platform/audio/DspSignals.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/platform/audio/support/NoSoundDeviceTest.h"

namespace {

// Checks what effects do to the sound and state of channels. The tests push a generated tone or
// write it to a WAV file, attach effects or callbacks, and then move the device on with render(),
// which hands back the mixed output as interleaved stereo floats for DspSignals to measure.
// Decode-only channels are read with getData() instead. Because render() returns the mix of the
// device, a channel used as a reference is freed before the one compared with it is played.
// Effects are attached before play(), so the first rendered block already carries them.
class AudioChannelEffects : public NoSoundDeviceTest {
 protected:
  // A push channel holding a tone, then `silenceSeconds` of silence.
  AudioHandle pushTone(double frequency, double seconds, double amplitude = 0.25,
                       double silenceSeconds = 0.0) {
    // Samples are interleaved stereo, so the silence is seconds * 44100 frames * 2 values: 0.4 s
    // appends 35280 zeros. putData() counts bytes, hence the second factor of 2 for 16-bit
    // samples. The caller owns the returned handle.
    AudioFixtures::Tone tone;
    tone.frequency = frequency;
    tone.seconds = seconds;
    tone.amplitude = amplitude;
    std::vector<int16_t> samples = AudioFixtures::sineInt16(tone);
    samples.resize(samples.size() + static_cast<size_t>(silenceSeconds * 44100) * 2, 0);
    const AudioHandle push = AudioLibrary::createPushStream(44100, 2, 0);
    AudioLibrary::putData(push, samples.data(), static_cast<int64_t>(samples.size()) * 2);
    return push;
  }

  // Level of a tone through the channel's effects, over its last half second.
  double levelDb(AudioHandle push) {
    // 1000 ms are 44100 frames, and only frames 22050 to 44100 are measured, so the settling of a
    // filter at the start does not colour the level. The channel must hold at least one second of
    // sound, or silence would lower the result.
    AudioLibrary::play(push);
    const std::vector<float> out = render(1000.0);
    return DspSignals::rmsDb(out, 2, 0, 22050, 44100);
  }
};

}  // namespace

// Each frequency is measured twice, without and with the band, and only the difference is judged.
// The level of the tone itself thus cancels out: 1000 Hz must rise by 10 dB within 0.3, while 80
// Hz may move by 0.5 dB at most.
TEST_F(AudioChannelEffects, EqualiserBandLiftsItsCentreAndLeavesFarBandsAlone) {
  const struct {
    double frequency;
    double expectedDb;
    double tolerance;
  } cases[] = {{1000.0, 10.0, 0.3}, {80.0, 0.0, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    const AudioHandle plain = pushTone(c.frequency, 1.0);
    const double reference = levelDb(plain);
    // Freed before the second tone plays; otherwise both would sound in the same mix and the
    // difference would not show the band alone.
    AudioLibrary::freeChannel(plain);
    const AudioHandle lifted = pushTone(c.frequency, 1.0);
    const AudioHandle band = AudioLibrary::setFx(lifted, AudioFxType::ParametricEq, 11);
    ASSERT_NE(band, 0u);
    ASSERT_TRUE(AudioLibrary::fxSetParameters(band, ParametricEqParameters{1000.0f, 18.0f, 10.0f}));
    // Reading the record back shows that the band stored the gain it was given, apart from what
    // the sound then shows.
    ParametricEqParameters read;
    ASSERT_TRUE(AudioLibrary::fxGetParameters(band, &read));
    EXPECT_EQ(read.gain, 10.0f);
    EXPECT_NEAR(levelDb(lifted) - reference, c.expectedDb, c.tolerance);
    AudioLibrary::freeChannel(lifted);
  }
}

// An effect handle accepts only the record type of its own effect, and it dies with removeFx() or
// with its channel. The steps build on each other: the band is removed first while the reverb
// stays, then freeing the channel ends the reverb too.
TEST_F(AudioChannelEffects, EffectRecordsAreCheckedAndBoundToTheirChannel) {
  const AudioHandle push = pushTone(1000.0, 0.1);
  const AudioHandle band = AudioLibrary::setFx(push, AudioFxType::ParametricEq, 11);
  const AudioHandle reverb = AudioLibrary::setFx(push, AudioFxType::Reverb, 10);
  ReverbParameters reverbRecord;
  EXPECT_FALSE(AudioLibrary::fxGetParameters(band, &reverbRecord));
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::IllegalType));
  // Only the second field, the mix of 5 dB, is out of range here: the reverb test below passes the
  // same other three values and they are accepted.
  EXPECT_FALSE(AudioLibrary::fxSetParameters(reverb, ReverbParameters{0.0f, 5.0f, 1000.0f, 0.001f}));
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::IllegalParam));
  // A value that is no known effect type yields the handle 0, which is how setFx() reports
  // failure.
  EXPECT_EQ(AudioLibrary::setFx(push, static_cast<AudioFxType>(3), 1), 0u);
  EXPECT_TRUE(AudioLibrary::removeFx(push, band));
  EXPECT_FALSE(AudioLibrary::fxSetParameters(band, ParametricEqParameters{}));
  AudioLibrary::freeChannel(push);
  EXPECT_FALSE(AudioLibrary::fxGetParameters(reverb, &reverbRecord));
  EXPECT_EQ(AudioErrors::last(), 5);
}

TEST_F(AudioChannelEffects, ReverbMixSetsTheWetLevel) {
  // A 200 ms burst, then silence: at -96 dB the reverb adds almost nothing; at 0 dB a tail follows.
  const AudioHandle dry = pushTone(500.0, 0.2, 0.25, 0.4);
  // The dry render is the yardstick for both passes. It covers 600 ms, or 26460 frames: 8820 of
  // burst and 17640 of silence, exactly what was pushed.
  AudioLibrary::play(dry);
  const std::vector<float> reference = render(600.0);
  AudioLibrary::freeChannel(dry);
  for (float mixDb : {-96.0f, 0.0f}) {
    SCOPED_TRACE(mixDb);
    const AudioHandle wet = pushTone(500.0, 0.2, 0.25, 0.4);
    const AudioHandle reverb = AudioLibrary::setFx(wet, AudioFxType::Reverb, 10);
    ASSERT_TRUE(AudioLibrary::fxSetParameters(reverb, ReverbParameters{0.0f, mixDb, 1000.0f, 0.001f}));
    AudioLibrary::play(wet);
    const std::vector<float> out = render(600.0);
    std::vector<float> difference(out.size());
    // Both renders start at the first pushed frame, so subtracting sample by sample leaves only
    // what the reverb added.
    for (size_t i = 0; i < out.size(); ++i) difference[i] = out[i] - reference[i];
    const double burst = DspSignals::rmsDb(reference, 2, 0, 0, 8820);
    // Taken over the whole 26460 frames and set against the burst's own level, so the limit does
    // not depend on how loud the tone is.
    const double change = DspSignals::rmsDb(difference, 2, 0, 0, 26460) - burst;
    // The tail window opens 441 frames, or 10 ms, after the burst ends and closes 100 ms after it.
    // The late window is the last 100 ms of the render. The dry sound is silent in both, so a
    // level there comes from the reverb.
    const double tail = DspSignals::rmsDb(out, 2, 0, 8820 + 441, 8820 + 4410);
    const double lateTail = DspSignals::rmsDb(out, 2, 0, 22050, 26460);
    if (mixDb < -90.0f) {
      EXPECT_LT(change, -90.0);
    } else {
      EXPECT_GT(tail, burst - 30.0);
      EXPECT_LT(lateTail, tail);  // it decays
    }
    // Without this the tail of the first pass could still sound in the render of the second.
    AudioLibrary::freeChannel(wet);
  }
}

// The callbacks are registered as 0, 20, 10 but must run as 20, 10, 0, so neither the order of
// registration nor its reverse would pass.
TEST_F(AudioChannelEffects, DspProceduresRunByPriorityAndTheOutputSaturates) {
  const AudioHandle push = pushTone(1000.0, 0.5, 0.5);
  std::vector<int> order;
  // Priority 0 (a normaliser) runs after 10..20 (the effects); it quadruples the sound.
  AudioLibrary::setDsp(
      push,
      [&](AudioHandle, AudioHandle, float* frames, int count, int channels) {
        order.push_back(0);
        // The count is in frames, so an interleaved block holds count * channels samples. The tone
        // of amplitude 0.5 becomes 2.0 here, twice what the output can carry, and must come out
        // clipped to 1.0 and -1.0.
        for (int i = 0; i < count * channels; ++i) frames[i] *= 4.0f;
      },
      0);
  AudioLibrary::setDsp(
      push, [&](AudioHandle, AudioHandle, float*, int, int) { order.push_back(20); }, 20);
  AudioLibrary::setDsp(
      push, [&](AudioHandle, AudioHandle, float*, int, int) { order.push_back(10); }, 10);
  AudioLibrary::play(push);
  const std::vector<float> out = render(10.0);
  // Guards the begin() + 3 below. Later blocks may append more entries, so only the first round of
  // three is compared.
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 3)), (std::vector<int>{20, 10, 0}));
  const auto [low, high] = std::minmax_element(out.begin(), out.end());
  EXPECT_EQ(*high, 1.0f);
  EXPECT_EQ(*low, -1.0f);
}

// A decode-only channel is pulled by its reader and never played, yet its callbacks still apply.
// Tripling 0.5 gives 1.5, which must clip at 32767 and -32768 rather than wrap round to the other
// sign.
TEST_F(AudioChannelEffects, DecodedDataCarriesTheEffectsAndSaturatesTo16Bits) {
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.amplitude = 0.5;
  const QString path = AudioFixtures::writeTone(folder.path(), "tone", AudioFixtures::Format::Wav, tone);
  const AudioHandle decoder = AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly);
  AudioLibrary::setDsp(
      decoder,
      [](AudioHandle, AudioHandle, float* frames, int count, int channels) {
        for (int i = 0; i < count * channels; ++i) frames[i] *= 3.0f;
      },
      0);
  std::vector<int16_t> block(20000);
  // 40000 bytes are 20000 samples, or 10000 stereo frames; at the tone's pitch that spans many
  // full periods, so both extremes are reached.
  ASSERT_EQ(AudioLibrary::getData(decoder, block.data(), 40000), 40000);
  EXPECT_EQ(*std::max_element(block.begin(), block.end()), 32767);
  EXPECT_EQ(*std::min_element(block.begin(), block.end()), -32768);
  EXPECT_EQ(AudioLibrary::play(decoder), false);
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::Decode));
}

TEST_F(AudioChannelEffects, SpectrumOfAPlayedSinePeaksAtItsBin) {
  const AudioHandle push = pushTone(1000.0, 1.0, 1.0 - 1e-4);
  AudioLibrary::play(push);
  // The spectrum is taken from sound already played, so the channel has to run first: 200 ms are
  // 8820 frames, more than the 4096 the transform needs.
  render(200.0);
  std::vector<float> magnitudes(2048);
  // The result is 16384, the size of 4096 frames of 16-bit stereo, although the buffer has room
  // for 2048 floats, or 8192 bytes. It must not be used as the size of the magnitudes.
  ASSERT_EQ(AudioLibrary::getData(push, magnitudes.data(), AudioLibrary::kDataFft4096), 4096 * 4);
  const auto peak = std::max_element(magnitudes.begin(), magnitudes.end());
  // Bins are 44100 / 4096 = 10.77 Hz apart, so 1000 Hz lies at 92.88 and bin 93 is the nearest.
  EXPECT_EQ(peak - magnitudes.begin(), 93);
  EXPECT_GT(*peak, 0.6f);  // 1000 Hz falls between bins 92 and 93: the window spreads it over both
  EXPECT_LT(*peak, 1.05f);
}

TEST_F(AudioChannelEffects, TempoChannelShiftsPitchBySemitones) {
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.frequency = 440.0;
  tone.seconds = 2.0;
  const QString path = AudioFixtures::writeTone(folder.path(), "a440", AudioFixtures::Format::Wav, tone);
  const AudioHandle source = AudioLibrary::createFileStream(path, AudioFlags::kDecodeOnly);
  // With kFreeSource the tempo channel takes ownership of the decoder, so the test frees only the
  // tempo channel and checks the source at the end.
  const AudioHandle tempo = AudioLibrary::createTempoStream(source, AudioFlags::kFreeSource);
  ASSERT_NE(tempo, 0u) << AudioErrors::last();
  EXPECT_EQ(AudioLibrary::length(tempo), 2 * 44100 * 4);
  ASSERT_TRUE(AudioLibrary::setAttribute(tempo, AudioAttribute::TempoPitch, 2.0f));
  AudioLibrary::play(tempo);
  const std::vector<float> out = render(1500.0);
  // Two semitones up multiply the pitch by 2^(2/12) = 1.1225, so 440 Hz becomes 493.9 Hz. The
  // first 500 ms are left out of the measurement.
  EXPECT_NEAR(DspSignals::zeroCrossingFrequency(out, 2, 0, 22050, 66150, 44100), 493.9, 1.0);
  // Seeking goes through to the source; the shift holds after it.
  ASSERT_TRUE(AudioLibrary::setPosition(tempo, 44100 * 4));
  EXPECT_EQ(AudioLibrary::position(tempo), 44100 * 4);
  const std::vector<float> afterSeek = render(500.0);
  // Positions count on from the seek target: 44100 frames plus 22050 rendered in 500 ms, at 4
  // bytes each, make 264600. The shifted pitch does not stretch them.
  EXPECT_EQ(AudioLibrary::position(tempo), (44100 + 22050) * 4);
  EXPECT_NEAR(DspSignals::zeroCrossingFrequency(afterSeek, 2, 0, 4410, 22050, 44100), 493.9, 1.0);
  // Pitch is refused on other channels; freeing the tempo channel frees its source.
  const AudioHandle push = pushTone(440.0, 0.1);
  EXPECT_FALSE(AudioLibrary::setAttribute(push, AudioAttribute::TempoPitch, 1.0f));
  EXPECT_EQ(AudioErrors::last(), static_cast<int>(AudioError::IllegalType));
  ASSERT_TRUE(AudioLibrary::freeChannel(tempo));
  EXPECT_EQ(AudioLibrary::length(source), -1);
  EXPECT_EQ(AudioErrors::last(), 5);
}
