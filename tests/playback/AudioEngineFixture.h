#pragma once
// An audio engine on the "No sound" device with a virtual clock and a capture of everything it
// mixes, plus WAV songs made on the spot, so the engine tests hear what it plays without a sound
// card and without waiting.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "playback/TAudioHandler.h"
#include "tests/playback/ScriptedHosts.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

class AudioEngineTest : public ::testing::Test {
 public:
  static constexpr int kRate = 44100;
  // Flat equaliser, no reverb, full stream and master volume.
  static constexpr TEqualizerValues kFlat = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100};

 protected:
  void SetUp() override {
    AudioLibrary::setNullDeviceVirtualClock(true);
    // The stream volume belongs to the layer, not to an engine: every test starts at full.
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::GlobalStreamVolume, 10000);
    engine = std::make_unique<TAudioHandler>();
    engine->InitDevices(1, 1);
    output = AudioLibrary::nullOutput(1);
    ASSERT_NE(output, nullptr);
    output->setCapture(true);
  }

  void TearDown() override {
    // A host a test made goes before the engine, which still calls its host as it closes.
    if (engine) engine->SetHost(DefaultAudioEngineHost::Instance());
    engine.reset();
    AudioLibrary::shutdown();
  }

  // Plays ms more of virtual time and lets the library's notifications arrive.
  void advance(double ms) {
    output->advance(ms);
    AudioLibrary::waitForSyncs();
  }

  // A 16-bit stereo WAV of a tone (1 kHz unless told) with its own amplitude in each channel
  // (0 = silent); with toneSeconds the tone stops there and silence fills the rest.
  QString writeSong(const QString& name, double seconds, double leftAmplitude, double rightAmplitude,
                    double toneSeconds = -1.0, double frequency = 1000.0) {
    const int toneFrames = toneSeconds < 0 ? INT_MAX : static_cast<int>(toneSeconds * kRate);
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<qint16> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      const double wave = i < toneFrames ? std::sin(2.0 * std::numbers::pi * frequency * i / kRate) : 0.0;
      samples[2 * i] = static_cast<qint16>(std::lround(32767.0 * leftAmplitude * wave));
      samples[2 * i + 1] = static_cast<qint16>(std::lround(32767.0 * rightAmplitude * wave));
    }
    return writeSamples(name, samples);
  }

  // A 16-bit stereo WAV of exactly these interleaved samples.
  QString writeSamples(const QString& name, const std::vector<qint16>& samples) {
    QByteArray data(static_cast<qsizetype>(samples.size()) * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(data.data());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = qToLittleEndian(samples[i]);
    const QByteArray file = fixtures::makeWav(data, kRate);
    const QString path = folder.filePath(name);
    writeFileBytes(path, file);
    return path;
  }

  // Peak level of one channel of the capture in each millisecond: entry n covers the frames of
  // [n ms, n + 1 ms). A millisecond is 44.1 frames, so the bounds are taken from the frame count:
  // a fixed step of 44 frames would run ahead of the clock by 2.3 ms every second.
  static std::vector<double> envelope(const std::vector<float>& capture, int channel) {
    const size_t frames = capture.size() / 2;
    std::vector<double> levels;
    for (size_t ms = 0;; ++ms) {
      const size_t begin = ms * kRate / 1000;
      const size_t end = (ms + 1) * kRate / 1000;
      if (end > frames) break;
      double peak = 0.0;
      for (size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(static_cast<double>(capture[2 * i + channel])));
      levels.push_back(peak);
    }
    return levels;
  }

  // Millisecond at which the envelope first crosses a level (falling or rising), -1 when never.
  static int crossingMs(const std::vector<double>& levels, double level, bool falling) {
    for (size_t ms = 0; ms < levels.size(); ++ms) {
      if (falling ? levels[ms] < level : levels[ms] > level) return static_cast<int>(ms);
    }
    return -1;
  }

  // RMS level in dB of one channel over the last `ms` of the capture.
  static double tailLevelDb(const std::vector<float>& capture, int channel, int ms) {
    const size_t frames = capture.size() / 2;
    const size_t count = std::min<size_t>(frames, static_cast<size_t>(ms) * kRate / 1000);
    double energy = 0.0;
    for (size_t i = frames - count; i < frames; ++i)
      energy += capture[2 * i + channel] * capture[2 * i + channel];
    return 10.0 * std::log10(energy / std::max<size_t>(count, 1) + 1e-30);
  }

  static double peakOf(const std::vector<float>& capture) {
    double peak = 0.0;
    for (float sample : capture) peak = std::max(peak, std::abs(static_cast<double>(sample)));
    return peak;
  }

  ScopedSettings settings;
  QTemporaryDir folder;
  std::unique_ptr<TAudioHandler> engine;
  NullOutputBackend* output = nullptr;
};
