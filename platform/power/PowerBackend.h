#pragma once
// Switching the computer and its monitor off. The player asks through this
// interface so tests and checks of the real binary can stand in a recorder
// (see MakePowerBackend). GUI thread only.

class PowerBackend {
 public:
  virtual ~PowerBackend() = default;

  // Powers the computer off after countdownSeconds (0: now). force skips the
  // system's inhibitors (another program holding the shutdown back). False
  // when the system refused; the backend logs the reason.
  virtual bool PowerOff(int countdownSeconds, bool force) = 0;
  // Switches the monitor off until the next input; false when it cannot here.
  virtual bool MonitorOff() = 0;
  // The player closes: a power-off still counting down is dropped.
  virtual void Cancel() = 0;
};
