// The 60 ms display tick on a recorder: a karaoke song's frame under the song lock, the
// visualisation's frame by what plays and what is chosen, a display held by someone else left
// alone, an exception that ends the frame but frees the display, and the tick that rests while
// nothing sounds and the bars lie still.

#include "mainwindow/SpectrumTick.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>
#include <thread>

#include "mainwindow/SpectrumTickSteps.h"
#include "platform/log/Log.h"

namespace {

struct SpectrumRecorder : SpectrumTickSteps {
  std::recursive_mutex songLock;
  bool busy = false;
  bool karaoke = true;
  bool throwInRender = false;
  int renders = 0;
  bool lockHeldDuringRender = false;
  bool busyDuringRender = false;
  bool video = false;
  bool visualisations = true;
  bool second = false;
  bool plugin = false;
  bool playing = true;
  bool paused = false;
  bool atRest = false;
  int rests = 0;
  int wakes = 0;
  QStringList drawn;

  std::recursive_mutex& SongLock() override { return songLock; }
  bool SpectrumBusy() const override { return busy; }
  void SetSpectrumBusy(bool value) override { busy = value; }
  bool PlayingKaraoke() override { return karaoke; }
  void RenderKaraoke() override {
    ++renders;
    busyDuringRender = busy;
    // Another thread cannot take the song lock while the frame runs.
    std::thread other([this] {
      lockHeldDuringRender = !songLock.try_lock();
      if (!lockHeldDuringRender) songLock.unlock();
    });
    other.join();
    if (throwInRender) throw std::runtime_error("graphics gone");
  }
  bool PlayingVideo() override { return video; }
  bool VisualisationsOn() override { return visualisations; }
  bool SecondMonitorVisualisation() override { return second; }
  bool PluginChosen() override { return plugin; }
  bool SomethingPlaying() override { return playing; }
  bool SoundPaused() override { return paused; }
  static QString name(Panel panel) { return panel == Panel::Main ? "main" : "second"; }
  void DrawPlugin(Panel panel) override { drawn << "plugin " + name(panel); }
  int ReadFft(float* magnitudes) override {
    magnitudes[93] = 0.5f;
    return 16384;
  }
  void DrawBars(Panel panel, int count, const float* magnitudes) override {
    drawn << QStringLiteral("bars %1 %2 %3").arg(name(panel)).arg(count).arg(magnitudes[93]);
  }
  bool BarsAtRest() override { return atRest; }
  bool BarsStandStill() override { return atRest; }
  void Rest() override { ++rests; }
  void Wake() override { ++wakes; }
};

class SpectrumTickTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }
  SpectrumRecorder steps;
  SpectrumTick tick{steps};
};

TEST_F(SpectrumTickTest, AKaraokeSongDrawsItsFrameUnderTheSongLockWithTheDisplayHeld) {
  tick.Run();
  EXPECT_EQ(steps.renders, 1);
  EXPECT_TRUE(steps.lockHeldDuringRender);
  EXPECT_TRUE(steps.busyDuringRender);
  EXPECT_FALSE(steps.busy);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Playing karaoke")));
}

TEST_F(SpectrumTickTest, ASongWithoutGraphicsDrawsNoKaraoke) {
  steps.karaoke = false;
  tick.Run();
  EXPECT_EQ(steps.renders, 0);
  EXPECT_FALSE(steps.busy);
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("Playing karaoke")));
}

// What a frame draws, and where, by what plays and what the operator chose.
TEST_F(SpectrumTickTest, TheVisualisationFrameFollowsWhatPlaysAndWhatIsChosen) {
  struct Case {
    const char* name;
    bool video, visualisations, second, plugin, playing;
    QStringList drawn;
  };
  const Case cases[] = {
      {"bars of the playing sound", false, true, false, false, true, {"bars main 16384 0.5"}},
      {"bars on the second monitor", false, true, true, false, true, {"bars second 16384 0.5"}},
      {"nothing playing: the bars fall", false, true, false, false, false, {"bars main -1 0"}},
      {"a video: the bars fall", true, true, false, true, true, {"bars main -1 0"}},
      {"visualisations off: the bars fall", false, false, true, true, true, {"bars main -1 0"}},
      {"a plug-in on the main window", false, true, false, true, true, {"plugin main"}},
      {"a plug-in on the second monitor",
       false,
       true,
       true,
       true,
       false,
       {"plugin second", "bars main -1 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps.karaoke = false;
    steps.video = c.video;
    steps.visualisations = c.visualisations;
    steps.second = c.second;
    steps.plugin = c.plugin;
    steps.playing = c.playing;
    steps.drawn.clear();
    SpectrumTick fresh{steps};
    fresh.Run();
    EXPECT_EQ(steps.drawn, c.drawn);
  }
}

// The tick rests only after a frame that had nothing to draw; the one-second nudge wakes it for
// anything a frame would draw.
TEST_F(SpectrumTickTest, TheTickRestsWhenNothingSoundsAndTheBarsLieStillAndWakesForAnythingToDraw) {
  struct Case {
    const char* name;
    bool karaoke, video, visualisations, plugin, playing, paused, atRest;
    bool rests, wakes;
  };
  const Case cases[] = {
      {"silence, bars still", false, false, true, false, false, false, true, true, false},
      {"silence, bars still falling", false, false, true, false, false, false, false, false, true},
      {"visualisations off, silence, bars still", false, false, false, true, false, false, true, true, false},
      {"a sound", false, false, true, false, true, false, true, false, true},
      {"visualisations off while a song plays", false, false, false, false, true, false, true, false, true},
      {"a video playing", false, true, true, false, true, false, true, false, true},
      {"a plug-in with nothing playing", false, false, true, true, false, false, true, false, true},
      {"a karaoke song", true, false, true, false, false, false, true, false, false},
      {"a paused song, bars still", false, false, true, false, true, true, true, true, false},
      {"a paused song, peaks still falling", false, false, true, false, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps.karaoke = c.karaoke;
    steps.video = c.video;
    steps.visualisations = c.visualisations;
    steps.plugin = c.plugin;
    steps.playing = c.playing;
    steps.paused = c.paused;
    steps.atRest = c.atRest;
    steps.rests = steps.wakes = 0;
    SpectrumTick fresh{steps};
    fresh.Run();
    EXPECT_EQ(steps.rests, c.rests ? 1 : 0);
    EXPECT_FALSE(steps.busy);
    if (c.karaoke) continue;  // a karaoke song never lets the tick rest, so nothing wakes it
    fresh.Nudge();
    EXPECT_EQ(steps.wakes, c.wakes ? 1 : 0);
  }
}

// A frame still running, a skin reload or the shutdown holds the display: the tick leaves it to
// its holder, flag and all.
TEST_F(SpectrumTickTest, AHeldDisplayIsLeftAloneAndStaysHeld) {
  steps.busy = true;
  tick.Run();
  EXPECT_EQ(steps.renders, 0);
  EXPECT_TRUE(steps.busy);
}

TEST_F(SpectrumTickTest, AnExceptionEndsTheFrameWithALogLineAndFreesTheDisplay) {
  steps.throwInRender = true;
  tick.Run();
  EXPECT_FALSE(steps.busy);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("spectrumTimerTimer graphics gone")));
  steps.throwInRender = false;
  tick.Run();
  EXPECT_EQ(steps.renders, 2);
  // The lock was given back: another thread takes it now.
  std::thread other([this] {
    ASSERT_TRUE(steps.songLock.try_lock());
    steps.songLock.unlock();
  });
  other.join();
}

}  // namespace
