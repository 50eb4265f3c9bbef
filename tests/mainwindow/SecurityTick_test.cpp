#include "mainwindow/idle/SecurityTick.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/Translator.h"
#include "mainwindow/idle/SecurityTickTargets.h"
#include "mainwindow/input/IdleState.h"

class SecurityTickTest : public ::testing::Test {
 protected:
  // Records what the ticks did to the window, and in which tick; the answers are settable.
  struct Recorder : SecurityTickTargets {
    QStringList calls;
    QList<int> ticksWithCalls;
    int tickNo = 0;
    // Runs inside every recorded call, with the call's name.
    std::function<void(const QString&)> during;

    bool windowVisible = true;
    bool screensaverOption = false;
    bool zoomOption = false;
    bool coverOption = false;
    bool screenSaverVisible = false;
    bool songPlaying = false;
    bool playingVideo = false;
    bool spectrumTimer = true;
    bool classic = true;
    bool throwInStop = false;
    int shutdownDepth = 0;
    int deepestShutdown = 0;

    void record(const QString& call) {
      calls << call;
      if (ticksWithCalls.isEmpty() || ticksWithCalls.last() != tickNo) ticksWithCalls << tickNo;
      if (during) during(call);
    }

    bool WindowVisible() const override { return windowVisible; }
    bool ScreensaverOptionOn() const override { return screensaverOption; }
    bool ZoomOptionOn() const override { return zoomOption; }
    bool CoverHidingOptionOn() const override { return coverOption; }
    bool ScreenSaverVisible() const override { return screenSaverVisible; }
    void ShowScreenSaver() override {
      screenSaverVisible = true;
      record("screensaver");
      screenSaverVisible = false;
    }
    void FocusBack() override { record("focus back"); }
    bool SongPlaying() const override { return songPlaying; }
    bool PlayingVideo() const override { return playingVideo; }
    QSize ClientSize() const override { return QSize(1920, 1080); }
    bool SpectrumTimerEnabled() const override { return spectrumTimer; }
    void SetSpectrumTimerEnabled(bool enabled) override {
      spectrumTimer = enabled;
      record(enabled ? "spectrum timer on" : "spectrum timer off");
    }
    void WaitWhileSpectrumBusy() override { record("wait spectrum"); }
    bool ClassicVisualisation() const override { return classic; }
    void SetSpectrumPanelRect(const QRect& r) override {
      record(QStringLiteral("panel %1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
    }
    void ResizeSpectrum(int width, int height) override {
      record(QStringLiteral("resize %1x%2").arg(width).arg(height));
    }
    void StopVisualisationPlugin() override {
      record("stop plug-in");
      if (throwInStop) throw std::runtime_error("plug-in gone");
    }
    void ApplyVisualisationChoice() override { record("apply visualisation"); }
    void MoveCursor(const QPoint& p) override {
      record(QStringLiteral("cursor %1,%2").arg(p.x()).arg(p.y()));
    }
    void SetQueueAnimate(bool on) override { record(on ? "animate on" : "animate off"); }
    void ParkCoverWindow() override { record("park cover"); }
    void Shutdown() override {
      deepestShutdown = std::max(deepestShutdown, ++shutdownDepth);
      record("shutdown");  // refused: the exit password was wrong
      --shutdownDepth;
    }
    void ShowOverlayMessage(const QString& text) override { record("overlay " + text); }
  };

  // One tick with its window, idle counters and song lock; a fresh one per case.
  struct Rig {
    Recorder recorder;
    IdleState idle;
    std::recursive_mutex songLock;
    SecurityTick tick{recorder, idle, songLock};

    // Runs count ticks, numbering them on from the last.
    void runTicks(int count) {
      for (int i = 0; i < count; ++i) {
        recorder.tickNo += 1;
        tick.Run();
      }
    }

    // Whether another thread could take the song lock right now.
    bool songLockFree() {
      bool taken = false;
      std::thread other([&] {
        taken = songLock.try_lock();
        if (taken) songLock.unlock();
      });
      other.join();
      return taken;
    }
  };
};

TEST_F(SecurityTickTest, TheScreensaverOpensAfter150IdleTicksWhileTheWindowShows) {
  const struct Case {
    const char* name;
    bool option;
    bool windowVisible;
    bool keyAfter150;
    QList<int> shownAt;
  } cases[] = {
      {"idle", true, true, false, {151, 302}},
      {"a key after tick 150", true, true, true, {301}},
      {"option off", false, true, false, {}},
      {"window hidden", true, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.recorder.screensaverOption = c.option;
    rig.recorder.windowVisible = c.windowVisible;
    rig.runTicks(150);
    EXPECT_TRUE(rig.recorder.calls.isEmpty());
    if (c.keyAfter150) rig.idle.screensaverTicks = 0;  // what the key handler does
    rig.runTicks(250);
    EXPECT_EQ(rig.recorder.ticksWithCalls, c.shownAt);
    QStringList expected;
    for (int i = 0; i < c.shownAt.size(); ++i)
      expected << "screensaver"
               << "focus back";
    EXPECT_EQ(rig.recorder.calls, expected);
  }
}

TEST_F(SecurityTickTest, TheIdleCountStartsAgainOnceTheScreensaverHasClosed) {
  Rig rig;
  rig.recorder.screensaverOption = true;
  rig.runTicks(151);
  EXPECT_EQ(rig.recorder.calls, QStringList({"screensaver", "focus back"}));
  EXPECT_EQ(rig.idle.screensaverTicks, 0);
}

TEST_F(SecurityTickTest, TheVisualisationIsEnlargedOnceAfter15TicksOfAnAudioSong) {
  const QStringList before{"wait spectrum", "spectrum timer off"};
  const QStringList classic{"panel 150,150 1620x780", "resize 1620x780"};
  const QStringList plugin{"stop plug-in", "panel 150,150 1620x780", "apply visualisation"};
  const QStringList after{"cursor 0,0", "animate off"};
  const struct Case {
    const char* name;
    bool video;
    bool classic;
    bool throwInStop;
    bool timerOn;
    QStringList expected;
  } cases[] = {
      {"classic", false, true, false, true, before + classic + after + QStringList{"spectrum timer on"}},
      {"classic, spectrum timer off", false, true, false, false,
       before + classic + after + QStringList{"spectrum timer off"}},
      {"plug-in", false, false, false, true, before + plugin + after + QStringList{"spectrum timer on"}},
      {"plug-in that throws", false, false, true, true,
       before + QStringList{"stop plug-in"} + after + QStringList{"spectrum timer on"}},
      {"video", true, true, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.idle.lastPointer = QPoint(40, 50);
    rig.recorder.zoomOption = true;
    rig.recorder.songPlaying = true;
    rig.recorder.playingVideo = c.video;
    rig.recorder.classic = c.classic;
    rig.recorder.throwInStop = c.throwInStop;
    rig.recorder.spectrumTimer = c.timerOn;
    EXPECT_NO_THROW(rig.runTicks(100));
    EXPECT_EQ(rig.recorder.calls, c.expected);
    const bool zoomed = !c.expected.isEmpty();
    EXPECT_EQ(rig.recorder.ticksWithCalls, zoomed ? QList<int>{15} : QList<int>{});
    EXPECT_EQ(rig.idle.zoomed, zoomed);
    EXPECT_EQ(rig.idle.lastPointer, zoomed ? QPoint(0, 0) : QPoint(40, 50));
    EXPECT_EQ(rig.recorder.spectrumTimer, c.timerOn);
  }
}

TEST_F(SecurityTickTest, TheCoverWindowIsParkedOnceAfter10Ticks) {
  for (bool option : {true, false}) {
    SCOPED_TRACE(option);
    Rig rig;
    rig.recorder.coverOption = option;
    rig.runTicks(50);
    EXPECT_EQ(rig.recorder.calls, option ? QStringList{"park cover"} : QStringList{});
    EXPECT_EQ(rig.recorder.ticksWithCalls, option ? QList<int>{10} : QList<int>{});
  }
}

TEST_F(SecurityTickTest, TheSleepTimerCountsDownEveryMinuteAndThenKeepsAskingToShutDown) {
  ASSERT_EQ(Translator::Instance(), nullptr);  // the texts stay English
  Rig rig;
  rig.tick.SetSleepMinutes(10);
  rig.runTicks(300);
  QStringList expected;
  QList<int> ticks;
  for (int left = 9; left >= 1; --left) {
    expected << QStringLiteral("overlay Computer closes in %1 minutes").arg(left);
    ticks << (10 - left) * 30;
  }
  expected << "shutdown"
           << "overlay Computer closes in 0 minutes";
  ticks << 300;
  EXPECT_EQ(rig.recorder.calls, expected);
  EXPECT_EQ(rig.recorder.ticksWithCalls, ticks);
  EXPECT_EQ(rig.tick.SleepElapsed(), 600);

  // The exit password was refused: the timer stays run out.
  rig.recorder.calls.clear();
  rig.runTicks(2);
  EXPECT_EQ(rig.recorder.calls, QStringList({"shutdown", "shutdown"}));
  // A minute later the overlay still says 0, never a negative count.
  rig.recorder.calls.clear();
  rig.runTicks(28);
  EXPECT_EQ(rig.recorder.calls.last(), QStringLiteral("overlay Computer closes in 0 minutes"));

  // A new setting counts from the start; 0 switches the timer off.
  rig.tick.SetSleepMinutes(5);
  EXPECT_EQ(rig.tick.SleepMinutes(), 5);
  EXPECT_EQ(rig.tick.SleepElapsed(), 0);
  rig.tick.SetSleepMinutes(0);
  rig.recorder.calls.clear();
  rig.runTicks(400);
  EXPECT_TRUE(rig.recorder.calls.isEmpty());
  EXPECT_EQ(rig.tick.SleepElapsed(), 0);
}

TEST_F(SecurityTickTest, ATickEnteredWhileAModalWindowIsOpenOpensNoSecondOne) {
  const struct Case {
    const char* modal;
    int sleepMinutes;
    bool screensaverOption;
    int ticksToOpen;
    // After one more tick once the window has closed.
    int openedAfterNextTick;
  } cases[] = {
      // The refused shutdown is asked again by the next tick, never inside itself.
      {"shutdown", 1, false, 30, 2},
      {"screensaver", 0, true, 151, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modal);
    Rig rig;
    rig.tick.SetSleepMinutes(c.sleepMinutes);
    rig.recorder.screensaverOption = c.screensaverOption;
    // Timer events arrive while the window is open (a faulty second window
    // lets none in, so a fault ends in a count, not in endless recursion).
    bool inside = false;
    rig.recorder.during = [&](const QString& call) {
      if (call != c.modal || inside) return;
      inside = true;
      for (int i = 0; i < 3; ++i) rig.tick.Run();
      inside = false;
    };
    rig.runTicks(c.ticksToOpen);
    EXPECT_EQ(rig.recorder.calls.count(c.modal), 1);
    rig.runTicks(1);
    EXPECT_EQ(rig.recorder.calls.count(c.modal), c.openedAfterNextTick);
    EXPECT_LE(rig.recorder.deepestShutdown, 1);
  }
}

TEST_F(SecurityTickTest, TheSongLockIsFreeOnlyWhileAModalWindowIsOpen) {
  const struct Case {
    const char* call;
    int sleepMinutes;
    bool screensaverOption;
    bool coverOption;
    int ticks;
    bool free;
  } cases[] = {
      {"screensaver", 0, true, false, 151, true},
      {"focus back", 0, true, false, 151, false},
      {"shutdown", 1, false, false, 30, true},
      {"overlay Computer closes in 0 minutes", 1, false, false, 30, false},
      {"park cover", 0, false, true, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Rig rig;
    rig.tick.SetSleepMinutes(c.sleepMinutes);
    rig.recorder.screensaverOption = c.screensaverOption;
    rig.recorder.coverOption = c.coverOption;
    int probes = 0;
    bool free = !c.free;
    rig.recorder.during = [&](const QString& call) {
      if (call != c.call) return;
      ++probes;
      free = rig.songLockFree();
    };
    rig.runTicks(c.ticks);
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(free, c.free);
    EXPECT_TRUE(rig.songLockFree());
  }
}

TEST_F(SecurityTickTest, AddingMinutesKeepsTheCountedSecondsAndMovesTheEnd) {
  Rig rig;
  EXPECT_FALSE(rig.tick.SleepRunOut());  // off never runs out
  rig.tick.SetSleepMinutes(1);
  rig.runTicks(29);
  EXPECT_FALSE(rig.tick.SleepRunOut());
  rig.runTicks(1);
  EXPECT_TRUE(rig.tick.SleepRunOut());
  rig.tick.SetSleepMinutesKeepingElapsed(2);
  EXPECT_EQ(rig.tick.SleepMinutes(), 2);
  EXPECT_EQ(rig.tick.SleepElapsed(), 60);
  EXPECT_FALSE(rig.tick.SleepRunOut());
  // The next minute runs it out again: one shutdown, not a fresh two minutes.
  rig.recorder.calls.clear();
  rig.runTicks(30);
  EXPECT_EQ(rig.recorder.calls.count("shutdown"), 1);
  EXPECT_TRUE(rig.tick.SleepRunOut());
}
