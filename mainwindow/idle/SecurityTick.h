#pragma once
// The two-second idle tick: after long enough without input it shows the
// screensaver, enlarges the visualisation while audio plays, parks the large
// cover window, and counts the sleep timer down to the shutdown command. It
// acts through a typed interface so it runs without the main window. The
// song lock is held for the whole tick except while a modal window it opens
// (the screensaver, the exit-password prompt) is showing. GUI thread only.

#include <mutex>

class SecurityTickTargets;
struct IdleState;

class SecurityTick {
 public:
  // targets, idle and songLock outlive the tick.
  SecurityTick(SecurityTickTargets& targets, IdleState& idle, std::recursive_mutex& songLock);

  // One tick. It may be entered again from inside itself, as timer events
  // still arrive while the screensaver or the shutdown prompt is open.
  void Run();

  // The sleep timer: the computer closes after this many minutes; 0 (or less)
  // switches it off. Every setting starts counting from 0 again.
  void SetSleepMinutes(int minutes);
  // The same, but the seconds counted so far stay counted (the sleep button adds time).
  void SetSleepMinutesKeepingElapsed(int minutes);
  int SleepMinutes() const { return sleepMinutes_; }
  // Seconds counted since the sleep timer was set.
  int SleepElapsed() const { return sleepElapsed_; }
  // The timer is on and its time has passed.
  bool SleepRunOut() const { return sleepMinutes_ > 0 && sleepElapsed_ >= sleepMinutes_ * 60; }

 private:
  void screensaverStep(std::unique_lock<std::recursive_mutex>& lock);
  void zoomStep();
  void enlargeSpectrum();
  void coverStep();
  void sleepStep(std::unique_lock<std::recursive_mutex>& lock);

  SecurityTickTargets& targets_;
  IdleState& idle_;
  std::recursive_mutex& songLock_;
  int sleepMinutes_ = 0;
  int sleepElapsed_ = 0;
  // A shutdown command of an earlier tick has not returned yet (its prompt is open).
  bool shuttingDown_ = false;
};
