#pragma once
// A test fixture with two output devices: SDL's dummy output as the system's
// default (a sound server's device as far as the library knows) and "No sound"
// after the named outputs, on a virtual clock.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/audio/AudioLibrary.h"

class TwoDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioLibrary::shutdown();
    savedMode_ = qgetenv("QORVANE_AUDIO");
    qputenv("QORVANE_AUDIO", "sdl");
    qputenv("SDL_AUDIODRIVER", "dummy");
    AudioLibrary::setNullDeviceVirtualClock(true);
  }
  void TearDown() override {
    AudioLibrary::shutdown();
    qputenv("QORVANE_AUDIO", savedMode_);
    qunsetenv("SDL_AUDIODRIVER");
  }

  // The number of "No sound": the last device. 0 when SDL has no dummy output,
  // so that device 1 is "No sound" itself.
  static int noSoundDevice() {
    AudioDeviceInfo info;
    if (!AudioLibrary::deviceInfo(1, &info) || info.name == "No sound") return 0;
    int last = 1;
    while (AudioLibrary::deviceInfo(last + 1, &info)) ++last;
    return info.name == "No sound" ? last : 0;
  }

  QByteArray savedMode_;
};
