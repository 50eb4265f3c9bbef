#pragma once
// The shutdown button and the run-out sleep timer: after a confirmation (none
// when the sleep timer ran out) the computer powers off once the countdown of
// the settings has passed. A run-out sleep timer forces the power-off past
// other programs' inhibitors, as nobody is there to answer them. GUI thread only.

class PowerBackend;
class PowerCommandTargets;
class SecurityTick;

class ShutdownCommand {
 public:
  // The longest countdown the settings may ask for: one day.
  static constexpr int kLongestCountdownSeconds = 86400;

  // targets, backend and sleepTimer outlive the command.
  ShutdownCommand(PowerCommandTargets& targets, PowerBackend& backend, const SecurityTick& sleepTimer);

  // The button: shuts down when the exit password allows it.
  void Click();
  // Shuts down without asking the exit password.
  void DoShutdown();

 private:
  int countdownSeconds() const;

  PowerCommandTargets& targets_;
  PowerBackend& backend_;
  const SecurityTick& sleepTimer_;
};
