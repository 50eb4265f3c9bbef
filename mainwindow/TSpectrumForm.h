#pragma once
// The second-monitor window for full-screen video and visualisation.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class MediaPlayerControl;

class TSpectrumForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSpectrumForm(QWidget* owner = nullptr);
  ~TSpectrumForm() override;

  // The window's video player; null until the window is given one.
  MediaPlayerControl* Player() const { return player_; }
  void SetPlayer(MediaPlayerControl* player) { player_ = player; }
  // Shows or hides the window's spectrum panel (a video takes its place).
  void ShowSpectrumPanel(bool show) { spectrumShown_ = show; }
  bool SpectrumPanelShown() const { return spectrumShown_; }

 private:
  MediaPlayerControl* player_ = nullptr;
  bool spectrumShown_ = true;
};
