#pragma once
// A streaming thread over the simulated service with waits of a few
// milliseconds, recording what it hands to the windows and to the askers of
// searches. The GUI's events run while a test waits for the thread.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

#include "core/ProcessValues.h"
#include "library/StreamingResultReceiver.h"
#include "library/TCoverHandler.h"
#include "streaming/thread/SpotifyThreadTargets.h"
#include "streaming/thread/TSpotifyThread.h"
#include "tests/streaming/StreamingFixtures.h"
#include "tests/support/TestEnvironment.h"

class RecordingSpotifyTargets : public SpotifyThreadTargets {
 public:
  struct Hint {
    QString title, text, image;
    qint64 ms;
  };

  void SetSearchStreamingButtonsVisible(bool visible) override { buttonsVisible = visible; }
  void EndLoginProgress(bool switchOff) override {
    barShown = false;
    if (switchOff) switchOn = false;
  }
  void AddSpotifyLibrary(const std::vector<TSongPtr>& songs) override {
    ++loggedInSyncs;
    librarySongs = songs;
  }
  void RemoveSpotifyLibrary() override { ++loginFailedSyncs; }
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override {
    hints.push_back({title, text, image, ms});
  }
  void StreamedCoverArrived(const QString& fileName) override {
    arrivedCovers.push_back(fileName);
    // As the window does: the cache forgets the song, so its next paint asks for the picture again.
    if (covers) {
      covers->Lock();
      covers->ForgetSongCovers(fileName);
      covers->Unlock();
    }
  }

  bool buttonsVisible = false;
  bool barShown = true;
  bool switchOn = true;
  int loggedInSyncs = 0;
  int loginFailedSyncs = 0;
  std::vector<TSongPtr> librarySongs;
  std::vector<Hint> hints;
  std::vector<QString> arrivedCovers;
  // The cover cache told of each arrived picture; none by default.
  TCoverHandler* covers = nullptr;
};

class RecordingReceiver : public StreamingResultReceiver {
 public:
  void StreamingResults(const QList<TSongPtr>& songs) override {
    results.push_back(songs);
    threads.push_back(QThread::currentThread());
  }
  std::vector<QList<TSongPtr>> results;
  std::vector<QThread*> threads;
};

inline QStringList TitlesOf(const QList<TSongPtr>& songs) {
  QStringList titles;
  for (const TSongPtr& song : songs) titles << song->GetTitle();
  return titles;
}

class SpotifyThreadTest : public ::testing::Test {
 protected:
  static SpotifyWaits ShortWaits() {
    SpotifyWaits waits;
    waits.loginPollMs = 1;
    waits.idleMs = 5;
    waits.loadLimitMs = 300;
    return waits;
  }

  void MakeThread(SimCatalogue catalogue = TestCatalogue(), SimFaults faults = {},
                  SpotifyWaits waits = ShortWaits()) {
    service = std::make_unique<SimStreamingService>(std::move(catalogue), faults);
    service->SetPace(0);
    thread = std::make_unique<TSpotifyThread>(*service, waits);
    thread->SetTargets(&targets);
  }

  void TearDown() override {
    thread.reset();
    service.reset();
    ApplicationClosing.store(false);
  }

  // Runs the GUI's events until done() or the time is up.
  static bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
    }
    return true;
  }

  // Waits without running the GUI's events, so hand-overs to it stay pending.
  static bool WaitWithoutEvents(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      QThread::msleep(2);
    }
    return true;
  }

  int LoginsEnded() const { return targets.loggedInSyncs + targets.loginFailedSyncs; }

  // Logs in and waits for the login's end; true when it succeeded.
  bool LogIn(const QString& user = QStringLiteral("guest"), const QString& password = QStringLiteral("secret")) {
    const int before = LoginsEnded();
    thread->Login(user, password);
    return PumpUntil([&] { return LoginsEnded() > before; }) && targets.loggedInSyncs > 0 &&
           thread->IsLoggedIn();
  }

  TSongPtr StreamedSong(const char* id) {
    auto song = std::make_shared<TSong>(QStringLiteral("x"), QString(), QString(),
                                        QString::fromUtf8(SimStreamingService::LinkText(id)), QString(), QString(),
                                        QString(), QStringLiteral("Spotify"), 10, 0);
    return song;
  }

  ScopedDataDir dataDir;
  RecordingSpotifyTargets targets;
  std::unique_ptr<SimStreamingService> service;
  std::unique_ptr<TSpotifyThread> thread;
};
