#pragma once
// A master queue as the main window sets it up, with its paint timer stopped so that a test steps
// the paint tick itself, a skip menu, and checks of the queue's invariants.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/TSong.h"
#include "playback/TMyQueue.h"
#include "tests/playback/ScriptedHosts.h"

namespace queuetest {

// A song of a library root unless the category says otherwise.
inline TSongPtr makeSong(const QString& name, int duration = 100,
                         const QString& category = QStringLiteral("Pop"),
                         const QString& folder = QStringLiteral("/music")) {
  return std::make_shared<TSong>(name, QStringLiteral("Artist ") + name, QStringLiteral("Album"),
                                 folder + QLatin1Char('/') + name + QStringLiteral(".mp3"),
                                 QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                 category, duration, 3);
}

inline QStringList titlesOf(const QList<TSongPtr>& songs) {
  QStringList titles;
  for (const TSongPtr& song : songs) titles << song->GetTitle();
  return titles;
}

// What holds after every operation: the skip menu names Songs in order, the total time is that of
// Songs, and the display is the queue, then the ready, then the pending songs, each once.
inline void expectQueueConsistent(TMyQueue& queue) {
  const QList<TSongPtr>& songs = queue.Songs();
  if (QMenu* menu = queue.SkipMenu()) {
    QStringList captions;
    for (const QAction* item : menu->actions()) captions << item->text();
    QStringList expected;
    for (const TSongPtr& song : songs)
      expected << song->GetArtist() + QStringLiteral(" - ") + song->GetTitle();
    EXPECT_EQ(captions, expected) << "skip menu";
  }
  int seconds = 0;
  for (const TSongPtr& song : songs) seconds += song->GetDuration();
  EXPECT_EQ(queue.TotalSeconds(), seconds);
  QList<TSongPtr> expected;
  QSet<const TSong*> seen;
  for (const QList<TSongPtr>& list : {songs, queue.ReadySongs(), queue.PendingSongs()}) {
    for (const TSongPtr& song : list) {
      if (!seen.contains(song.get())) {
        seen.insert(song.get());
        expected << song;
      }
    }
  }
  EXPECT_EQ(titlesOf(queue.DisplayedSongs()), titlesOf(expected)) << "displayed snapshot";
}

// A master queue in a window, its paint timer stopped, with a skip menu.
class QueueRig {
 public:
  QueueRig() { makeQueue(); }
  virtual ~QueueRig() { queue.reset(); }

  void makeQueue() {
    queue = std::make_unique<TMyQueue>(&window);
    queue->PaintTimer().stop();
    queue->SetAnimate(true);
    queue->SetSkipMenu(&skipMenu);
  }

  // Starts the scanner with what the test gives it (no engine: picks pass unmeasured).
  void startScanner(PeakScanSources sources = {}) {
    if (!sources.mainWindowExists) sources.mainWindowExists = [] { return true; };
    queue->SetPeakScanSources(sources);
    queue->SetMasterQueue(true);
  }

  // Waits (bounded) until the scanner has moved every pending pick to the ready list.
  bool waitForScanner(int timeoutMs = 10000) {
    return QTest::qWaitFor([this] { return queue->PendingSongs().isEmpty(); }, timeoutMs);
  }

  // Guest picks, one delayed call each, as the song list makes them.
  void pick(const QList<TSongPtr>& songs, bool creditFree = false) {
    queue->LockSongs();
    for (const TSongPtr& song : songs) queue->AddSongsToQueueDelayed({song}, false, creditFree);
    queue->UnlockSongs();
  }

  // Steps the paint tick until the ready list is empty; returns the ticks taken.
  int admitReady() {
    int ticks = 0;
    while (!queue->ReadySongs().isEmpty()) {
      queue->PaintTimerFired();
      ++ticks;
    }
    return ticks;
  }

  QWidget window;
  QMenu skipMenu;
  std::unique_ptr<TMyQueue> queue;
};

class QueueTest : public ::testing::Test, public QueueRig {
 protected:
  void TearDown() override {
    if (queue) expectQueueConsistent(*queue);
  }
};

}  // namespace queuetest
