#pragma once
// The second-monitor window: a borderless black window filling the secondary
// monitor, which shows either the full-screen visualisation (its spectrum
// panel) or a full-screen video (its own video player). Created once by the
// object factory, which also deletes it at exit; it has no Qt parent, so
// nothing else deletes it.

#include <QWidget>
#include <memory>

namespace Ui {
class TSpectrumForm;
}

class MediaPlayerControl;
class TSpectrumPanel;

class TSpectrumForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSpectrumBands = 24;

  explicit TSpectrumForm(QWidget* owner = nullptr);
  ~TSpectrumForm() override;

  // The window's video player; null once it was deleted at exit.
  MediaPlayerControl* Player() const { return player_; }
  void SetPlayer(MediaPlayerControl* player) { player_ = player; }
  // Stops and deletes the video player (at exit, before the audio engine its sound plays on).
  void DeletePlayer();
  // Shows or hides the window's spectrum panel (a video takes its place).
  void ShowSpectrumPanel(bool show);
  bool SpectrumPanelShown() const { return spectrumShown_; }
  TSpectrumPanel* SpectrumPanel() const;

  // The monitor the window fills; -1 while there is none.
  int SecondaryMonitor() const { return secondaryMonitor_; }
  void SetSecondaryMonitor(int index);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormShow();

  std::unique_ptr<Ui::TSpectrumForm> ui_;
  MediaPlayerControl* player_ = nullptr;
  bool spectrumShown_ = true;
  int secondaryMonitor_ = -1;
};
