#include "mainwindow/SpectrumTick.h"

#include <exception>
#include <mutex>

#include "mainwindow/SpectrumTickSteps.h"
#include "platform/log/Log.h"

void SpectrumTick::Run() {
  std::unique_lock songLock(steps_.SongLock());
  // A frame still running (the karaoke catch-up lets events in), a skin
  // reload or the shutdown: their holder clears the flag, not this tick.
  if (steps_.SpectrumBusy()) return;
  steps_.SetSpectrumBusy(true);
  try {
    runSteps();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("spectrumTimerTimer ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("spectrumTimerTimer"));
  }
  steps_.SetSpectrumBusy(false);
}

void SpectrumTick::runSteps() {
  if (Log::detailedEnabled()) Log::detail(QStringLiteral("spectrumTimerTimer: Started"));
  if (steps_.PlayingKaraoke()) {
    Log::message(QStringLiteral("Playing karaoke"));
    steps_.RenderKaraoke();
    return;
  }
  drawVisualisation();
  if (Log::detailedEnabled()) Log::detail(QStringLiteral("spectrumTimerTimer: Ended"));
}

void SpectrumTick::drawVisualisation() {
  using Panel = SpectrumTickSteps::Panel;
  const bool visualisation = !steps_.PlayingVideo() && steps_.VisualisationsOn();
  const bool second = steps_.SecondMonitorVisualisation();
  if (visualisation && steps_.PluginChosen()) {
    steps_.DrawPlugin(second ? Panel::SecondMonitor : Panel::Main);
    // The plug-in has the second monitor: the main window's bars fall away.
    if (second) steps_.DrawBars(Panel::Main, -1, kSilence.data());
  } else if (!visualisation || !steps_.SomethingPlaying()) {
    steps_.DrawBars(Panel::Main, -1, kSilence.data());
    // Nothing to draw until something sounds: no frame every 60 ms for still bars.
    if (steps_.BarsAtRest() && !steps_.SomethingPlaying()) steps_.Rest();
  } else {
    const int count = steps_.ReadFft(magnitudes_.data());
    steps_.DrawBars(second ? Panel::SecondMonitor : Panel::Main, count, magnitudes_.data());
    // A paused song's bars stand still once their peaks have settled: the next frame would be
    // this one again. The one-second tick wakes the display when the song goes on.
    if (!second && steps_.SoundPaused() && steps_.BarsStandStill()) steps_.Rest();
  }
}

void SpectrumTick::Nudge() {
  const bool plugin = steps_.VisualisationsOn() && steps_.PluginChosen();
  const bool paused = steps_.SoundPaused();
  const bool sounding = steps_.SomethingPlaying() && !paused;
  const bool still = paused ? steps_.BarsStandStill() : steps_.BarsAtRest();
  if (plugin || sounding || !still) steps_.Wake();
}
