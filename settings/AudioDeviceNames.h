#pragma once
// The audio engine's output devices as the settings dialog lists them: the
// program's engine, a fixed list in tests.

#include <QStringList>

class AudioDeviceNames {
 public:
  virtual ~AudioDeviceNames() = default;

  // The devices' names, device 1 first. A failure may throw; the dialog logs it.
  virtual QStringList DeviceNames() = 0;
};
