#pragma once
// The main window as the playback sees it: its info text, the queue's bubble, the song-position
// slider, the pause caption, the video panel, the karaoke, cover and second-monitor windows and
// the window's state. Owned by the window, made before the playback that uses it.

#include "mainwindow/MainFormRadioPanel.h"
#include "playback/PlayerWindow.h"

class TMainForm;

class MainFormPlayerWindow : public PlayerWindow {
 public:
  explicit MainFormPlayerWindow(TMainForm& form);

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
  bool ImportReady() override;
  bool CheckShortcutPassword() override;
  bool SecondTimerEnabled() override;
  void ProcessEvents() override;
  int QueueSize() override;

  void BroadcastNowPlaying() override;
  void StopRadio(bool hidePanel) override;
  bool IsRadioPlaying() override;
  void RadioStationStopped() override;
  RadioPanelWindow& RadioPanel() override { return radioPanel_; }
  StreamedStart PlayStreamed(const TSongPtr& song) override;
  void StopStreamed() override;
  void InsertSong(const TSongPtr& song) override;
  ListKind LastActiveList() override;
  TSongPtr SelectedListSong() override;
  QList<TSongPtr> ShownListSongs() override;
  void PickSelectedListSong() override;
  void DisableSecondTimer() override;
  void EnableSecondTimer() override;
  void RunSecondTick() override;

  // The credit keys.
  void ShowCreditMessage(const QString& text, int seconds) override;
  void ResetIdleTime() override;

 private:
  void MakeRoomOnSecondMonitor();

  TMainForm& form_;
  MainFormRadioPanel radioPanel_;
};
