#pragma once
// The frame of the one-second tick: a tick never runs inside another, the
// timer is off while one runs and always back on afterwards, and an exception
// ends the tick with a log line instead of the program. The steps are the
// main window's; they are given through a typed interface so the frame runs
// without it.

class TickSteps;

class SecondTick {
 public:
  // steps outlives the tick.
  explicit SecondTick(TickSteps& steps) : steps_(steps) {}

  // One tick; a call while a tick runs, or once stopped, returns at once.
  void Run();
  bool Busy() const { return busy_; }
  // For good (the player closes): the timer goes off and stays off. A tick
  // that runs below the caller on the stack (a box it opened is where the
  // close came from) skips its remaining steps once control is back in it.
  void Stop();
  bool Stopped() const { return stopped_; }

 private:
  void runSteps();

  TickSteps& steps_;
  bool busy_ = false;
  bool stopped_ = false;
};
