#pragma once
// The visual library on the "No sound" device with a virtual clock: channels play tones made on
// the spot, so a frame draws from sound that was really mixed, without a sound card or waiting.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "platform/log/Log.h"
#include "platform/visual/VisualLibrary.h"
#include "tests/support/ImagePixels.h"

class VisualLibraryTest : public ::testing::Test {
 public:
  static constexpr int kRate = 44100;
  static constexpr uint32_t kBlack = 0xFF000000u;

 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    AudioLibrary::setNullDeviceVirtualClock(true);
    ASSERT_TRUE(AudioLibrary::init(1));
    output = AudioLibrary::nullOutput(1);
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(library.initialise());
  }

  void TearDown() override {
    library.free();
    AudioLibrary::shutdown();
    AudioLibrary::setNullDeviceVirtualClock(false);
  }

  // Plays two seconds of a stereo sine (amplitude 0 is silence), pushed in, for `ms` of virtual time.
  AudioHandle play(double frequency, double amplitude, double ms = 200.0) {
    const int frames = 2 * kRate;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kRate);
      samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(std::lround(32767.0 * value));
    }
    const AudioHandle channel = AudioLibrary::createPushStream(kRate, 2, 0);
    EXPECT_NE(channel, 0u);
    EXPECT_GE(AudioLibrary::putData(channel, samples.data(), static_cast<int64_t>(samples.size()) * 2), 0);
    EXPECT_TRUE(AudioLibrary::play(channel));
    output->advance(ms);
    return channel;
  }

  // A started visual; 0 (with a test failure) when it cannot be made.
  VisualHandle started(const QString& pathOrIdentifier, int width, int height, const QString& root = {}) {
    const VisualHandle visual = library.create(pathOrIdentifier, width, height, root);
    EXPECT_NE(visual, 0u) << pathOrIdentifier.toStdString() << "\n" << Log::memory().toText().toStdString();
    EXPECT_TRUE(library.start(visual));
    return visual;
  }

  static int pixelsNot(const QImage& image, uint32_t colour) { return imagepixels::CountOther(image, colour); }

  // The top row that is not black in each column (the height when the column is black).
  static std::vector<int> columnTops(const QImage& image) {
    std::vector<int> tops(image.width(), image.height());
    for (int y = image.height() - 1; y >= 0; --y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (row[x] != kBlack) tops[x] = y;
    }
    return tops;
  }

  // The bottom row that is not black in each column (-1 when the column is black).
  static std::vector<int> columnBottoms(const QImage& image) {
    std::vector<int> bottoms(image.width(), -1);
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (row[x] != kBlack) bottoms[x] = y;
    }
    return bottoms;
  }

  QTemporaryDir folder;
  VisualLibrary library;
  NullOutputBackend* output = nullptr;
};
