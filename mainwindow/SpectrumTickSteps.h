#pragma once
// What the 60 ms display tick works with: the song lock, the display-busy flag
// the skin reload and the shutdown also hold, the karaoke graphics, and the
// visualisation's settings and panels, and the tick's timer. The main window
// gives them through an adapter; a test through a recorder.

#include <mutex>

class SpectrumTickSteps {
 public:
  virtual ~SpectrumTickSteps() = default;

  // Held for the whole tick, so the current song cannot change in a frame.
  virtual std::recursive_mutex& SongLock() = 0;
  virtual bool SpectrumBusy() const = 0;
  virtual void SetSpectrumBusy(bool busy) = 0;
  // The current song has CD+G graphics beside it.
  virtual bool PlayingKaraoke() = 0;
  // The karaoke window draws its graphics up to the main channel's position.
  virtual void RenderKaraoke() = 0;

  // --- The visualisation -----------------------------------------------------------------------
  enum class Panel { Main, SecondMonitor };
  virtual bool PlayingVideo() = 0;
  // "____Enable visualisations".
  virtual bool VisualisationsOn() = 0;
  // Full-screen visualisation on the secondary monitor: on and enabled.
  virtual bool SecondMonitorVisualisation() = 0;
  // The settings' choice is a plug-in of the list, not the built-in bars.
  virtual bool PluginChosen() = 0;
  virtual bool SomethingPlaying() = 0;
  // The sound is paused: its bars stand still at the paused place.
  virtual bool SoundPaused() = 0;
  // One frame of the running plug-in on the panel.
  virtual void DrawPlugin(Panel panel) = 0;
  // The playing sound's 2048 FFT magnitudes; the read's result (-1 when nothing could be read).
  virtual int ReadFft(float* magnitudes) = 0;
  // One frame of bars on the panel; a count of -1 lets them fall away.
  virtual void DrawBars(Panel panel, int count, const float* magnitudes) = 0;
  // The main window's bars lie still: another frame of the same sound would change nothing.
  virtual bool BarsAtRest() = 0;
  // The main window's bars stand still: the same sound again would draw the same picture.
  virtual bool BarsStandStill() = 0;

  // --- The tick's own timer --------------------------------------------------------------------
  // Stops the ticks until Wake; whether the display is on stays as it is.
  virtual void Rest() = 0;
  // A resting tick runs again.
  virtual void Wake() = 0;
};
