#pragma once
// A test fixture with the "No sound" device open on a virtual clock and its output captured:
// render(ms) advances time and returns exactly that much mixed output, without waiting.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"

class NoSoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioLibrary::setNullDeviceVirtualClock(true);
    ASSERT_TRUE(AudioLibrary::init(1)) << AudioLibrary::device();
    output_ = AudioLibrary::nullOutput(1);
    ASSERT_NE(output_, nullptr);
    output_->setCapture(true);
  }

  void TearDown() override {
    AudioLibrary::shutdown();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::GlobalStreamVolume, 10000);
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::PlaybackBufferMs, 5000);
  }

  // Interleaved stereo output of the next `ms` milliseconds.
  std::vector<float> render(double ms) {
    output_->advance(ms);
    return output_->takeCapture();
  }

  NullOutputBackend* output_ = nullptr;
};
