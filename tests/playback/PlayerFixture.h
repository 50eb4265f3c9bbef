#pragma once
// The product's playback wiring under test: the real Player (song start, play loop, admission,
// automatic choice, play control) built around a fake window that records what it is asked, fakes of
// the window's tick, the shortcut lock and the streaming service, a fake library, the player's own
// queue with its admission timer stopped and a view showing it, the "No sound" engine with its
// virtual clock, the settings' sound values and queue size, a ready import state and a scripted video
// player. A translator marks every text it translates as "<<text>>", so a text shown untranslated
// stands out.

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/LibraryScanMode.h"
#include "core/Translator.h"
#include "library/ImportState.h"
#include "playback/AudioValues.h"
#include "playback/Player.h"
#include "playback/QueueHint.h"
#include "playback/QueueSizeValue.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/FakeChoiceLibrary.h"
#include "tests/playback/FakePlayerTicks.h"
#include "tests/playback/FakePlayerWindow.h"
#include "tests/playback/FakeShortcutAccess.h"
#include "tests/playback/FakeStreamedSongs.h"
#include "tests/playback/QueueViewFixture.h"
#include "tests/support/ScriptedMediaPlayer.h"

class PlayerTest : public AudioEngineTest, public queuetest::QueueViewRig {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    translator = std::make_unique<Translator>();
    translator->SetLanguages({QStringLiteral("English"), QStringLiteral("Marked")}, 1);
    translator->Open(folder.filePath(QStringLiteral("marked.ini")));
    screen.queue = view.get();
    importState.SetImportState(ImportState::kApplicationReady);
    browser->resize(400, 600);
    makePlayer();
  }

  void TearDown() override {
    view->SetQueue(nullptr);
    playback.reset();
    queue = nullptr;
    view.reset();
    translator.reset();
    LibraryScanMode.store(0);
    AudioEngineTest::TearDown();
  }

  // (Re)builds the player around videoPlayer with the seams as they stand.
  void makePlayer() {
    view->SetQueue(nullptr);
    playback.reset();
    // A new player starts with no counts, as a new jukebox's does.
    lists.usage.Clear();
    lists.durations.Clear();
    const PlayerInputs inputs{ticks, access, streaming, importState, queueSize};
    playback = std::make_unique<Player>(screen, inputs, library, *engine, values, lists, videoPlayer, *seams);
    // The tests step the admission themselves.
    playback->StepAdmissionByHand();
    queue = &playback->Queue();
    view->SetQueue(queue);
    start = &playback->Start();
    loop = &playback->Loop();
    control = &playback->Control();
    choice = &playback->Chooser();
    admission = &playback->Admission();
  }

  // As the translator shows a text it does not know.
  static QString marked(const QString& text) { return QStringLiteral("<<") + text + QStringLiteral(">>"); }

  // Admits songs to the queue at once, as the admission step does after their scan.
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
  FakePlayerTicks ticks;
  FakeShortcutAccess access;
  FakeStreamedSongs streaming;
  ImportState importState;
  QueueSizeValue queueSize;
  QWidget browserParent;
  TQuivLibraryControl* browser = new TQuivLibraryControl(&browserParent);
  FakeChoiceLibrary library{*browser};
  AudioValues values;
  PlayCountLists lists;
  ScriptedMediaPlayer player;
  MediaPlayerControl* videoPlayer = &player;
  // The file check and the clock the player is built with.
  const PlayerSeams* seams = &SystemPlayerSeams::Instance();
  std::unique_ptr<Player> playback;
  // The parts of playback, as the tests drive them.
  SongStart* start = nullptr;
  PlayLoop* loop = nullptr;
  PlayControl* control = nullptr;
  AutoChoice* choice = nullptr;
  SongAdmission* admission = nullptr;
};
