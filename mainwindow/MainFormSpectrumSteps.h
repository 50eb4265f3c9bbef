#pragma once
// The main window's side of the 60 ms display tick: the playback's song lock,
// the window's display-busy flag, its karaoke window, the visualisation's
// settings and the two spectrum panels.

#include <QImage>

#include "mainwindow/SpectrumTickSteps.h"

class TMainForm;
class TSpectrumPanel;

class MainFormSpectrumSteps : public SpectrumTickSteps {
 public:
  explicit MainFormSpectrumSteps(TMainForm& form) : form_(form) {}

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
  void DrawPlugin(Panel which) override;
  int ReadFft(float* magnitudes) override;
  void DrawBars(Panel which, int count, const float* magnitudes) override;

 private:
  TSpectrumPanel* panel(Panel which) const;

  TMainForm& form_;
  QImage pluginFrame_;  // reused from frame to frame
};
