#pragma once
// The frame of the one-second tick: a tick never runs inside another, the
// timer is off while one runs and always back on afterwards, and an exception
// ends the tick with a log line instead of the program. The steps are the
// main window's; they are given as functions so the frame runs without it.

#include <functional>

class SecondTick {
 public:
  struct Steps {
    std::function<void(bool enabled)> setTimerEnabled;
    std::function<void()> checkLibraryFocus;
    std::function<void()> checkScreenSize;
    std::function<void()> updateTrayAnimation;
    // Each returns false to end the tick.
    std::function<bool()> checkImportState;
    std::function<bool()> checkVideoState;
    std::function<bool()> handleRadioTick;
    // The import still runs or the first showing has not finished: only the
    // countdown runs.
    std::function<bool()> onlyCountdown;
    std::function<void()> countdownTick;
    // Overlap, a song to play at once and the next song.
    std::function<void()> playSteps;
  };

  explicit SecondTick(Steps steps) : steps_(std::move(steps)) {}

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

  Steps steps_;
  bool busy_ = false;
  bool stopped_ = false;
};
