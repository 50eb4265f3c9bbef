#pragma once
// The main window's side of the two-second tick: its visibility, options,
// visualisation panel and timer, the queue's animation, the screensaver, the
// cover window, the playback and the window's shutdown command.

#include "mainwindow/idle/SecurityTickTargets.h"

class FocusMemory;
class Player;
class SpectrumClock;
class TMainForm;
class TMyQueue;
class TScreenSaverForm;
class TSettingsForm;
class TSpectrumPanel;

class MainFormSecurityTargets : public SecurityTickTargets {
 public:
  // All outlive this, the screensaver the ticks; the window for its size, visibility and commands.
  MainFormSecurityTargets(TMainForm& window, FocusMemory& focus, Player& player, SpectrumClock& spectrumClock,
                          TSpectrumPanel& spectrumPanel, TMyQueue& queue, TSettingsForm& settings,
                          TScreenSaverForm& screensaver)
      : window_(window),
        focus_(focus),
        player_(player),
        spectrumClock_(spectrumClock),
        spectrumPanel_(spectrumPanel),
        queue_(queue),
        settings_(settings),
        screensaver_(screensaver) {}

  bool WindowVisible() const override;
  bool ScreensaverOptionOn() const override;
  bool ZoomOptionOn() const override;
  bool CoverHidingOptionOn() const override;
  bool ScreenSaverVisible() const override;
  void ShowScreenSaver() override;
  void FocusBack() override;
  bool SongPlaying() const override;
  bool PlayingVideo() const override;
  QSize ClientSize() const override;
  bool SpectrumTimerEnabled() const override;
  void SetSpectrumTimerEnabled(bool enabled) override;
  void WaitWhileSpectrumBusy() override;
  bool ClassicVisualisation() const override;
  void SetSpectrumPanelRect(const QRect& rect) override;
  void ResizeSpectrum(int width, int height) override;
  void StopVisualisationPlugin() override;
  void ApplyVisualisationChoice() override;
  void MoveCursor(const QPoint& screenPosition) override;
  void SetQueueAnimate(bool on) override;
  void ParkCoverWindow() override;
  void Shutdown() override;
  void ShowOverlayMessage(const QString& text) override;

 private:
  TMainForm& window_;
  FocusMemory& focus_;
  Player& player_;
  SpectrumClock& spectrumClock_;
  TSpectrumPanel& spectrumPanel_;
  TMyQueue& queue_;
  TSettingsForm& settings_;
  TScreenSaverForm& screensaver_;
};
