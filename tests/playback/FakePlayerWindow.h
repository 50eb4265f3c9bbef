#pragma once
// A stand-in for the main window that records what the playback showed and asked of it, and
// gives the answers a test or a benchmark sets.

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <functional>

#include "playback/PlayLoop.h"
#include "playback/PlayerWindow.h"
#include "playback/TMyQueue.h"
#include "tests/playback/FakeRadioPanel.h"

// What the playback showed and asked of the window, and the answers a test gives it.
class FakePlayerWindow : public PlayerWindow {
 public:
  struct Hint {
    QString title;
    QString text;
    QString image;
    qint64 ms = 0;
  };

  // The queue the general bubble goes to, as the main window sends it; may stay null.
  TMyQueue* queue = nullptr;

  QString info;
  QList<Hint> hints;
  QStringList messages;
  QString pauseCaption;
  qint64 slider = 0;
  qint64 sliderMaximum = 0;
  bool videoPanelShown = false;
  bool secondMonitorUsed = false;
  QString karaokeShown;
  int secondMonitorVolume = -1;
  int broadcasts = 0;
  int radioStationStops = 0;
  FakeRadioPanel radioPanel;
  int radioStops = 0;
  int songListRefreshes = 0;
  int karaokeParks = 0;
  bool karaokePaused = false;
  MediaPlayerControl* secondPlayer = nullptr;
  int coverParks = 0;
  QList<TSongPtr> droppedCovers;
  // Shortcut-password prompts so far, and how many of the first ones are answered right.
  int prompts = 0;
  int passwordsGranted = 1000;
  bool radioShown = false;
  bool importReady = true;
  bool secondTimerOn = true;
  int queueSize = 0;
  StreamedStart streamed{true, false};
  // Runs inside StopRadio, the first thing a pick does (a nested pick, a failure).
  std::function<void()> duringStopRadio;
  // Runs for each ProcessEvents.
  std::function<void()> onProcessEvents;

  // How many bubbles had this title.
  int hintsTitled(const QString& title) const {
    int count = 0;
    for (const Hint& hint : hints) count += hint.title == title;
    return count;
  }

  void SetInfo(const QString& text) override { info = text; }
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override {
    hints.append({title, text, image, ms});
    if (queue) queue->ShowHint(title, text, image, int(std::min<qint64>(ms, INT_MAX)));
  }
  void ShowMessage(const QString& text, const QString&, int) override { messages << text; }
  void SetPauseCaption(const QString& caption) override { pauseCaption = caption; }
  qint64 SliderPosition() override { return slider; }
  void SetSliderPosition(qint64 position) override { slider = position; }
  void SetSliderMaximum(qint64 maximum) override { sliderMaximum = maximum; }
  void ShowVideoPanel() override { videoPanelShown = true; }
  void HideVideoPanel() override { videoPanelShown = false; }
  void UpdateFullScreenVideoButton() override {}
  bool PlayVideoOnSecondMonitor(const QString&, int, bool) override { return secondMonitorUsed = true; }
  void SecondMonitorToSpectrum() override {}
  void SetSecondMonitorVolume(int volume) override { secondMonitorVolume = volume; }
  MediaPlayerControl* SecondMonitorPlayer() override { return secondPlayer; }
  void ShowKaraokeWindow(const TSongPtr& song) override { karaokeShown = song->GetCdgFile(); }
  void ParkKaraoke() override { ++karaokeParks; }
  void ShowKaraokePaused(bool paused) override { karaokePaused = paused; }
  void ParkCoverWindow() override { ++coverParks; }
  void DisplayCover(const TSongPtr&, int) override {}
  void RefreshSongList() override { ++songListRefreshes; }
  void DropQueueCovers(const TSongPtr& song) override { droppedCovers << song; }
  bool RadioPanelVisible() override { return radioShown; }
  bool ImportReady() override { return importReady; }
  bool CheckShortcutPassword() override {
    ++prompts;
    return prompts <= passwordsGranted;
  }
  bool SecondTimerEnabled() override { return secondTimerOn; }
  void ProcessEvents() override {
    if (onProcessEvents) onProcessEvents();
  }
  int QueueSize() override { return queueSize; }
  void BroadcastNowPlaying() override { ++broadcasts; }
  void StopRadio(bool) override {
    ++radioStops;
    if (duringStopRadio) duringStopRadio();
  }
  bool IsRadioPlaying() override { return false; }
  void RadioStationStopped() override { ++radioStationStops; }
  RadioPanelWindow& RadioPanel() override { return radioPanel; }
  StreamedStart PlayStreamed(const TSongPtr&) override { return streamed; }
  void InsertSong(const TSongPtr&) override {}
  void StopStreamed() override {}

  // The queue commands' view of the lists and the tick.
  ListKind lastActiveList = ListKind::Other;
  TSongPtr selectedListSong;
  QList<TSongPtr> shownListSongs;
  int listPicks = 0;
  int secondTicks = 0;
  // The loop whose steps each RunSecondTick runs, as the window's tick does; null: a tick does nothing.
  PlayLoop* tickLoop = nullptr;
  ListKind LastActiveList() override { return lastActiveList; }
  TSongPtr SelectedListSong() override { return selectedListSong; }
  QList<TSongPtr> ShownListSongs() override { return shownListSongs; }
  void PickSelectedListSong() override { ++listPicks; }
  void DisableSecondTimer() override { secondTimerOn = false; }
  void EnableSecondTimer() override { secondTimerOn = true; }
  void RunSecondTick() override {
    ++secondTicks;
    if (tickLoop) tickLoop->PlaySteps();
  }

  // --- The credit keys ---
  struct Message {
    QString text;
    int seconds = 0;
  };
  QList<Message> creditMessages;
  int idleResets = 0;
  void ShowCreditMessage(const QString& text, int seconds) override { creditMessages.append({text, seconds}); }
  void ResetIdleTime() override { ++idleResets; }
};
