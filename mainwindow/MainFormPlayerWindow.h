#pragma once
// The main window as the playback sees it: its info text, the queue's bubble, the song-position
// slider, the pause caption, the video panel, the karaoke, cover and second-monitor windows, the
// song list and the radio panel; and, for now, the window's one-second tick. Owned by the window,
// made before the playback that uses it.

#include "mainwindow/MainFormRadioPanel.h"
#include "playback/PlayerTicks.h"
#include "playback/PlayerWindow.h"

class QAction;
class QSlider;
class QTreeWidget;
class SpectrumClock;
class TMainForm;

class MainFormPlayerWindow : public PlayerWindow, public PlayerTicks {
 public:
  // The window's pieces the playback draws on, besides those the window's public commands give.
  struct Widgets {
    QAction& pauseAction;
    QSlider& songPosition;
    QWidget& videoPanel;
    QWidget& radioPanel;
    QTreeWidget& radioTree;
  };
  // All outlive this; spectrum is the display tick's timer, woken as a song starts.
  MainFormPlayerWindow(TMainForm& form, const Widgets& widgets, SpectrumClock& spectrum);

  void SetInfo(const QString& text) override;
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override;
  void ShowMessage(const QString& text, const QString& caption, int flags) override;
  void SetPauseCaption(const QString& caption) override;

  qint64 SliderPosition() override;
  void SetSliderPosition(qint64 position) override;
  void SetSliderMaximum(qint64 maximum) override;

  void ShowVideoPanel() override;
  void HideVideoPanel() override;
  void UpdateFullScreenVideoButton() override;
  bool PlayVideoOnSecondMonitor(const QString& path, int volume, bool showControls) override;
  void SecondMonitorToSpectrum() override;
  void SetSecondMonitorVolume(int volume) override;
  MediaPlayerControl* SecondMonitorPlayer() override;

  void ShowKaraokeWindow(const TSongPtr& song) override;
  void ParkKaraoke() override;
  void ShowKaraokePaused(bool paused) override;
  void ParkCoverWindow() override;
  void DisplayCover(const TSongPtr& song, int mode) override;
  void RefreshSongList() override;
  void DropQueueCovers(const TSongPtr& song) override;

  bool RadioPanelVisible() override;
  RadioPanelWindow& RadioPanel() override { return radioPanel_; }

  ListKind LastActiveList() override;
  TSongPtr SelectedListSong() override;
  QList<TSongPtr> ShownListSongs() override;
  void PickSelectedListSong() override;

  // The credit keys.
  void ShowCreditMessage(const QString& text, int seconds) override;

  // The window's tick.
  bool SecondTimerEnabled() override;
  void DisableSecondTimer() override;
  void EnableSecondTimer() override;
  void RunSecondTick() override;
  void ProcessEvents() override;
  void ResetIdleTime() override;

 private:
  void MakeRoomOnSecondMonitor();

  TMainForm& form_;
  Widgets widgets_;
  SpectrumClock& spectrum_;
  MainFormRadioPanel radioPanel_;
};
