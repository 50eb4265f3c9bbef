#pragma once
// The product's playback wiring under test: the real Player (song start, play loop, admission,
// automatic choice, play control) built around a fake window that records what it is asked, a fake
// library, a master queue with its paint timer stopped, the "No sound" engine with its virtual
// clock, the settings' sound values and a scripted video player. A translator marks every text it
// translates as "<<text>>", so a text shown untranslated stands out.

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "core/LibraryScanMode.h"
#include "core/Translator.h"
#include "library/MusicRootPos.h"
#include "playback/AudioValues.h"
#include "playback/ChoiceLibrary.h"
#include "playback/Player.h"
#include "playback/PlayerWindow.h"
#include "playback/QueueHint.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/ScriptedMediaPlayer.h"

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
  int radioStops = 0;
  int songListRefreshes = 0;
  int karaokeParks = 0;
  int coverParks = 0;
  int previousAsked = 0;
  int playNowAsked = 0;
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
  void ShowKaraokeWindow(const TSongPtr& song) override { karaokeShown = song->GetCdgFile(); }
  void ParkKaraoke() override { ++karaokeParks; }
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
  StreamedStart PlayStreamed(const TSongPtr&) override { return streamed; }
  void InsertSong(const TSongPtr&) override {}
  void PlayPreviousSong() override { ++previousAsked; }
  void PlayNow() override { ++playNowAsked; }
};

// A library of songs by path whose random picks come from a real browser.
class FakeChoiceLibrary : public ChoiceLibrary {
 public:
  explicit FakeChoiceLibrary(TQuivLibraryControl& browser) : browser_(browser) {}

  QList<Root> roots;
  int shownSubLibrary = 0;
  QHash<QString, TSongPtr> byPath;
  QList<TSongPtr> playlist;
  bool noAlbum = false;
  // Answers RandomSong and TotalSongCount instead of the browser when set.
  TSongPtr onlySong;

  QList<Root> Roots() override { return roots; }
  bool RootHoldsPath(const QString& root, const QString& path) override { return ::RootHoldsPath(root, path); }
  int SelectedSubLibrary() override { return shownSubLibrary; }
  TSongPtr LibrarySong(const QString& path) override { return byPath.value(path); }
  std::optional<QList<TSongPtr>> RandomAlbum(bool inShown) override {
    if (noAlbum) return std::nullopt;
    TQuivListSubItem* album = browser_.RandomSelectSubCategory(inShown);
    if (!album) return std::nullopt;
    return album->Songs;
  }
  TSongPtr RandomSong(bool inShown) override { return onlySong ? onlySong : browser_.RandomSelectSong(inShown); }
  TSongPtr RandomMovie(bool inShown) override { return browser_.RandomSelectMovie(inShown); }
  int TotalSongCount() override { return onlySong ? 1 : browser_.Tree().GetTotalSongCount(); }
  TSongPtr RandomPlaylistSong() override { return playlist.isEmpty() ? TSongPtr() : playlist.takeFirst(); }

 private:
  TQuivLibraryControl& browser_;
};

class PlayerTest : public AudioEngineTest, public queuetest::QueueRig {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    translator = std::make_unique<Translator>();
    translator->SetLanguages({QStringLiteral("English"), QStringLiteral("Marked")}, 1);
    translator->Open(folder.filePath(QStringLiteral("marked.ini")));
    screen.queue = queue.get();
    browser->resize(400, 600);
    makePlayer();
  }

  void TearDown() override {
    playback.reset();
    queue.reset();
    translator.reset();
    LibraryScanMode.store(0);
    AudioEngineTest::TearDown();
  }

  // (Re)builds the player around videoPlayer with the seams as they stand.
  void makePlayer() {
    playback.reset();
    playback = std::make_unique<Player>(screen, library, *queue, *engine, values, videoPlayer, seams);
    start = &playback->Start();
    loop = &playback->Loop();
    control = &playback->Control();
    choice = &playback->Chooser();
    admission = &playback->Admission();
  }

  // As the translator shows a text it does not know.
  static QString marked(const QString& text) { return QStringLiteral("<<") + text + QStringLiteral(">>"); }

  // Admits songs to the queue at once, as the paint tick does after their scan.
  void admit(const QList<TSongPtr>& songs) {
    queue->LockSongs();
    for (const TSongPtr& song : songs) queue->AddSongToQueue(song, false, true);
    queue->UnlockSongs();
  }

  void clearQueue() {
    queue->LockSongs();
    queue->ClearQueue();
    queue->UnlockSongs();
  }

  // The titles of the bubbles shown so far.
  QStringList hintTitles() const {
    QStringList titles;
    for (const FakePlayerWindow::Hint& hint : screen.hints) titles << hint.title;
    return titles;
  }

  std::unique_ptr<Translator> translator;
  FakePlayerWindow screen;
  QWidget browserParent;
  TQuivLibraryControl* browser = new TQuivLibraryControl(&browserParent);
  FakeChoiceLibrary library{*browser};
  AudioValues values;
  ScriptedMediaPlayer player;
  MediaPlayerControl* videoPlayer = &player;
  PlayerSeams seams;
  std::unique_ptr<Player> playback;
  // The parts of playback, as the tests drive them.
  SongStart* start = nullptr;
  PlayLoop* loop = nullptr;
  PlayControl* control = nullptr;
  AutoChoice* choice = nullptr;
  SongAdmission* admission = nullptr;
};
