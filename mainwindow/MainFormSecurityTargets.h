#pragma once
// The main window's side of the two-second tick: its visibility, options,
// visualisation panel, screensaver, cover window and shutdown command.

#include "mainwindow/idle/SecurityTickTargets.h"

class TMainForm;

class MainFormSecurityTargets : public SecurityTickTargets {
 public:
  explicit MainFormSecurityTargets(TMainForm& form) : form_(form) {}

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
  TMainForm& form_;
};
