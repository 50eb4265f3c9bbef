#pragma once
// The main queue as a model with no widget: a master queue whose admission a test steps itself,
// a peak scanner whose scans finish only as the test lets them, and checks of the queue's
// invariants after every step.

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <memory>
#include <mutex>

#include "core/TSong.h"
#include "playback/MainWindowPresence.h"
#include "playback/PlayQueue.h"
#include "playback/PlayQueueObserver.h"
#include "tests/playback/ScriptedHosts.h"
#include "tests/support/TestStep.h"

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

// What holds after every operation: the total time is that of the queued songs, the count is the
// sum of the three lists, the snapshot is the queued, then the ready, then the pending songs, each
// once, and a skip menu, when given, names the queued songs in order.
inline void expectQueueConsistent(PlayQueue& queue, const QMenu* skipMenu = nullptr) {
  queue.LockSongs();
  const QList<TSongPtr> songs = queue.Songs();
  const QList<TSongPtr> ready = queue.ReadySongs();
  const QList<TSongPtr> pending = queue.PendingSongs();
  if (skipMenu != nullptr) {
    QStringList captions;
    for (const QAction* item : skipMenu->actions()) captions << item->text();
    QStringList expected;
    for (const TSongPtr& song : songs)
      expected << song->GetArtist() + QStringLiteral(" - ") + song->GetTitle();
    EXPECT_EQ(captions, expected) << "skip menu";
  }
  int seconds = 0;
  for (const TSongPtr& song : songs) seconds += song->GetDuration();
  EXPECT_EQ(queue.TotalSeconds(), seconds) << "total time";
  EXPECT_EQ(queue.GetQueueCount(), songs.size() + ready.size() + pending.size()) << "count";
  QList<TSongPtr> expected;
  QSet<const TSong*> seen;
  for (const QList<TSongPtr>& list : {songs, ready, pending}) {
    for (const TSongPtr& song : list) {
      if (!seen.contains(song.get())) {
        seen.insert(song.get());
        expected << song;
      }
    }
  }
  EXPECT_EQ(titlesOf(queue.DisplayedSongs()), titlesOf(expected)) << "snapshot";
  EXPECT_EQ(titlesOf(queue.GetAllSongs()), titlesOf(expected)) << "all songs";
  queue.UnlockSongs();
}

// An observer of the queue that counts its changes and refusals, and runs onChange on each change.
class ScriptedQueueObserver : public PlayQueueObserver {
 public:
  explicit ScriptedQueueObserver(PlayQueue& queue) : queue_(&queue) { queue_->AddObserver(*this); }
  ~ScriptedQueueObserver() override {
    if (queue_) queue_->RemoveObserver(*this);
  }

  int changes = 0;
  int refusals = 0;
  // The titles in the order they entered the queued list.
  QStringList queued;
  bool holds = false;
  TestStep* onChange = nullptr;

 private:
  void QueueChanged(const QList<TSongPtr>&) override {
    ++changes;
    if (onChange) onChange->Run();
  }
  void SongQueued(int, const TSongPtr& song) override { queued << song->GetTitle(); }
  void SongUnqueued(int) override {}
  void QueuedCleared() override {}
  void FrontSongTaken(const TSongPtr&) override {}
  void PickRefusedForCredit() override { ++refusals; }
  void PickAnnounced(const QString&, const TSongPtr&, int) override {}
  void CreditShownChanged() override {}
  bool HoldsAdmission() override { return holds; }
  void QueueGone() override { queue_ = nullptr; }

  PlayQueue* queue_;
};

// The main window as the peak scanner sees it: standing or not, as the test sets it.
class WindowPresenceDouble : public MainWindowPresence {
 public:
  explicit WindowPresenceDouble(bool exists) : exists(exists) {}
  bool MainWindowExists() const override { return exists.load(); }
  std::atomic<bool> exists;
};

// Holds the peak scanner before each scan until the test lets one more finish. The scanner asks
// it, as its main window, on its own thread; a closed gate answers at once, so the queue can
// always stop its thread.
class ScanGate : public MainWindowPresence {
 public:
  // How many scans have finished so far; asked on the scanner thread.
  class Progress {
   public:
    virtual ~Progress() = default;
    virtual int FinishedScans() = 0;
  };
  explicit ScanGate(Progress& finished) : finished_(finished) {}

  // The scanner's question before each song: true lets it take the first pending song.
  bool MainWindowExists() const override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return closed_ || finished_.FinishedScans() < allowed_; });
    return !closed_ && finished_.FinishedScans() < allowed_;
  }
  // Lets n more scans through.
  void allow(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    allowed_ += n;
    changed_.notify_all();
  }
  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

 private:
  Progress& finished_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  int allowed_ = 0;
  bool closed_ = false;
};

// A master queue of the test's own, or one a player owns, with a scripted host.
class QueueRig : public ScanGate::Progress {
 public:
  QueueRig() { makeQueue(); }
  virtual ~QueueRig() {
    gate->close();
    ownQueue.reset();
  }

  // A fresh queue of the rig's own, the host set and the scanner not started.
  void makeQueue() {
    gate->close();
    ownQueue.reset();
    gate = newGate();
    picked = 0;
    ownQueue = std::make_unique<PlayQueue>();
    queue = ownQueue.get();
    queue->SetHost(host);
  }

  // Starts the scanner with what the test gives it (no engine: picks pass unmeasured).
  void startScanner(PeakScanSources sources = {}) {
    static const WindowPresenceDouble standing(true);
    if (!sources.window) sources.window = &standing;
    queue->SetPeakScanSources(sources);
    queue->SetMasterQueue(true);
  }

  // Starts the scanner behind the gate: no scan finishes until the test lets it.
  void startGatedScanner() {
    startScanner({gate.get(), nullptr, nullptr});
  }

  // Lets n more scans finish and waits (bounded) until they have.
  bool finishScans(int n) {
    const int target = movedCount() + n;
    gate->allow(n);
    return QTest::qWaitFor([&] { return movedCount() >= target; }, 10000);
  }

  // Waits (bounded) until the scanner has moved every pending pick to the ready list.
  bool waitForScanner(int timeoutMs = 10000) {
    return QTest::qWaitFor([this] { return queue->PendingSongs().isEmpty(); }, timeoutMs);
  }

  // Guest picks, one delayed call each, as the song list makes them.
  void pick(const QList<TSongPtr>& songs, bool creditFree = false) {
    // Counted first: meanwhile the gate sees fewer finished scans, never more.
    picked += int(songs.size());
    queue->LockSongs();
    for (const TSongPtr& song : songs) queue->AddSongsToQueueDelayed({song}, false, creditFree);
    queue->UnlockSongs();
  }

  // Steps the admission until the ready list is empty; returns the steps taken.
  int admitReady() {
    int steps = 0;
    while (!queue->ReadySongs().isEmpty()) {
      queue->AdmitNext();
      ++steps;
    }
    return steps;
  }

  // Picks that have left the pending list (scanned, or removed meanwhile).
  int movedCount() { return picked.load() - int(queue->PendingSongs().size()); }
  int FinishedScans() override { return movedCount(); }

  std::unique_ptr<ScanGate> newGate() {
    return std::make_unique<ScanGate>(*this);
  }

  ScriptedQueueHost host;
  std::atomic<int> picked{0};
  std::unique_ptr<ScanGate> gate = newGate();
  std::unique_ptr<PlayQueue> ownQueue;
  PlayQueue* queue = nullptr;
};

class QueueTest : public ::testing::Test, public QueueRig {
 protected:
  void TearDown() override {
    if (queue) expectQueueConsistent(*queue);
  }
};

}  // namespace queuetest
