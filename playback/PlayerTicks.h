#pragma once
// The window's one-second tick and event loop as the playback drives them: a command that reshapes
// the queue holds the tick, runs one at once and lets it go again; a long search keeps the window
// answering; a guest's key starts the screensaver's idle count again. Not drawn, so not part of
// the screen; the main window implements it, tests give a fake that steps the play loop.

class PlayerTicks {
 public:
  virtual ~PlayerTicks() = default;

  // Whether the one-second tick runs.
  virtual bool SecondTimerEnabled() = 0;
  virtual void DisableSecondTimer() = 0;
  virtual void EnableSecondTimer() = 0;
  // Runs one tick of the window at once.
  virtual void RunSecondTick() = 0;
  // Runs the window's pending events.
  virtual void ProcessEvents() = 0;
  // A key was pressed: the screensaver's idle count starts again.
  virtual void ResetIdleTime() = 0;
};
