#pragma once
// The sleep button: every press adds ten minutes to the sleep timer of the
// idle tick, up to an hour; the press after that switches it off. The time
// already counted stays counted. GUI thread only.

class PowerCommandTargets;
class SecurityTick;

class SleepCommand {
 public:
  static constexpr int kStepMinutes = 10;
  static constexpr int kLongestMinutes = 60;
  // How long the hint about the new setting shows.
  static constexpr int kHintMs = 10000;

  // targets and sleepTimer outlive the command.
  SleepCommand(PowerCommandTargets& targets, SecurityTick& sleepTimer);

  // The button: a running timer is switched without the exit password, a
  // stopped one is started only when the password allows it.
  void Click();
  // Steps the timer without asking the exit password.
  void DoSleep();

 private:
  PowerCommandTargets& targets_;
  SecurityTick& sleepTimer_;
};
