#pragma once
// Opens the playback and preview devices of [AudioDevices] at the first
// showing. A player without sound is of no use: when no device opens the
// operator is told and the process ends with exit code 1, before anything is
// written, so a service manager or kiosk script sees the failure.

#include <functional>

class DeviceStartup {
 public:
  // Opens the devices (numbers from 1) and returns the ones in use; throws
  // std::exception when none opens.
  using Opener = std::function<std::pair<int, int>(int playback, int preview)>;
  using Exit = std::function<void(int code)>;

  explicit DeviceStartup(Opener opener, Exit exit = {});

  // Reads the devices, opens them and writes back the ones in use. False when
  // none opened (only returns where the exit was replaced).
  bool Run();

 private:
  Opener opener_;
  Exit exit_;
};
