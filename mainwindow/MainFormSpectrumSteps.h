#pragma once
// The main window's side of the 60 ms display tick: the playback's song lock,
// the window's display-busy flag, the karaoke window, the visualisation's
// settings, the two spectrum panels and the tick's timer.

#include <QImage>

#include "mainwindow/SpectrumTickSteps.h"

class DisplayBusyFlag;
class Player;
class SpectrumClock;
class TKaraokeForm;
class TSettingsForm;
class TSpectrumPanel;

class MainFormSpectrumSteps : public SpectrumTickSteps {
 public:
  // All outlive the ticks this serves; mainPanel is the window's own spectrum panel.
  MainFormSpectrumSteps(DisplayBusyFlag& busy, Player& player, TSpectrumPanel& mainPanel,
                        TSettingsForm& settings, TKaraokeForm& karaoke, SpectrumClock& clock)
      : busy_(busy),
        player_(player),
        mainPanel_(mainPanel),
        settings_(settings),
        karaoke_(karaoke),
        clock_(clock) {}

  std::recursive_mutex& SongLock() override;
  bool SpectrumBusy() const override;
  void SetSpectrumBusy(bool busy) override;
  bool PlayingKaraoke() override;
  void RenderKaraoke() override;
  bool PlayingVideo() override;
  bool VisualisationsOn() override;
  bool SecondMonitorVisualisation() override;
  bool PluginChosen() override;
  bool SomethingPlaying() override;
  bool SoundPaused() override;
  void DrawPlugin(Panel which) override;
  int ReadFft(float* magnitudes) override;
  void DrawBars(Panel which, int count, const float* magnitudes) override;
  bool BarsAtRest() override;
  bool BarsStandStill() override;
  void Rest() override;
  void Wake() override;

 private:
  TSpectrumPanel* panel(Panel which) const;

  DisplayBusyFlag& busy_;
  Player& player_;
  TSpectrumPanel& mainPanel_;
  TSettingsForm& settings_;
  TKaraokeForm& karaoke_;
  SpectrumClock& clock_;
  QImage pluginFrame_;  // reused from frame to frame
};
