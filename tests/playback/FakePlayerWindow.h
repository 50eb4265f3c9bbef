#pragma once
// A stand-in for the main window that records what the playback showed on it, and gives the
// answers a test or a benchmark sets.

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>

#include "playback/PlayerWindow.h"
#include "playback/TMyQueue.h"
#include "tests/playback/FakeRadioPanel.h"

// What the playback showed on the window, and the answers a test gives it.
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
  FakeRadioPanel radioPanel;
  int songListRefreshes = 0;
  int karaokeParks = 0;
  bool karaokePaused = false;
  MediaPlayerControl* secondPlayer = nullptr;
  int coverParks = 0;
  QList<TSongPtr> droppedCovers;
  bool radioShown = false;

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
  RadioPanelWindow& RadioPanel() override { return radioPanel; }

  // The song list, as the queue commands see it.
  ListKind lastActiveList = ListKind::Other;
  TSongPtr selectedListSong;
  QList<TSongPtr> shownListSongs;
  int listPicks = 0;
  ListKind LastActiveList() override { return lastActiveList; }
  TSongPtr SelectedListSong() override { return selectedListSong; }
  QList<TSongPtr> ShownListSongs() override { return shownListSongs; }
  void PickSelectedListSong() override { ++listPicks; }

  // --- The credit keys ---
  struct Message {
    QString text;
    int seconds = 0;
  };
  QList<Message> creditMessages;
  void ShowCreditMessage(const QString& text, int seconds) override {
    creditMessages.append({text, seconds});
  }
};
