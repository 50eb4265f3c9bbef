#pragma once
// The 60 ms display tick: one frame of the karaoke graphics while a karaoke
// song plays, else one frame of the visualisation: a plug-in's picture or the
// spectrum bars, on the main window or the secondary monitor. A frame never
// runs inside another or while the skin reload or the shutdown holds the
// display, and an exception ends the frame with a log line and leaves the
// display free again. With nothing sounding and the bars at rest the tick
// rests too, until a song start or the one-second tick finds something to draw.

#include <array>

class SpectrumTickSteps;

class SpectrumTick {
 public:
  // steps outlives the tick.
  explicit SpectrumTick(SpectrumTickSteps& steps) : steps_(steps) {}

  void Run();
  // Wakes a resting tick when a frame would draw something: a sound, bars still moving or to be
  // laid out again, a plug-in's picture.
  void Nudge();

 private:
  void runSteps();
  void drawVisualisation();

  SpectrumTickSteps& steps_;
  std::array<float, 2048> magnitudes_{};
  static constexpr std::array<float, 2048> kSilence{};
};
