#pragma once
// The 60 ms display tick: one frame of the karaoke graphics while a karaoke
// song plays. A frame never runs inside another or while the skin reload or
// the shutdown holds the display, and an exception ends the frame with a log
// line and leaves the display free again.

class SpectrumTickSteps;

class SpectrumTick {
 public:
  // steps outlives the tick.
  explicit SpectrumTick(SpectrumTickSteps& steps) : steps_(steps) {}

  void Run();

 private:
  void runSteps();

  SpectrumTickSteps& steps_;
};
