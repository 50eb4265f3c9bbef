/*
 * Runs SecondTick against a recorder that notes each step and timer switch in one list, so a
 * single comparison proves their order. Run switches the timer off, goes through the steps and
 * switches it on again, also after an early end or an exception. Stop, called from inside a step,
 * ends the tick there and leaves the timer off. The recorder calls back into the tick, so its
 * pointer must be set before Run.
 */
#include "mainwindow/SecondTick.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "mainwindow/TickSteps.h"
#include "platform/log/Log.h"

namespace {

// Records the steps a tick ran and the timer switches around them.
struct TickRecorder : TickSteps {
  QStringList calls;
  bool importOk = true;
  bool onlyCountdown = false;
  bool throwInTray = false;
  // The step during which the player closes (a box it opened let the stop through).
  QString closeIn;
  // Set after construction, because the tick itself is built from the recorder. CheckLibraryFocus
  // uses it in every tick that gets that far.
  SecondTick* tick = nullptr;

  void record(const QString& step) {
    // Noted before stopping, so the step stands ahead of the timer switch in the list. Only steps
    // that go through here can be named in closeIn.
    calls << step;
    if (step == closeIn) tick->Stop();
  }

  void SetTimerEnabled(bool on) override { calls << (on ? "timer on" : "timer off"); }
  void CheckLibraryFocus() override {
    calls << "focus";
    tick->Run();  // a tick entered from inside a tick returns at once
  }
  void CheckScreenSize() override { record("screen"); }
  void UpdateTrayAnimation() override {
    calls << "tray";
    if (throwInTray) throw std::runtime_error("tray gone");
  }
  bool CheckImportState() override {
    record("import");
    return importOk;
  }
  bool CheckVideoState() override {
    calls << "video";
    return true;
  }
  bool HandleRadioTick() override {
    record("radio");
    return true;
  }
  // Only a question that picks between countdown and play, so it leaves no entry.
  bool OnlyCountdown() override { return onlyCountdown; }
  void CountdownTick() override { calls << "countdown"; }
  void PlaySteps() override { calls << "play"; }
};

}  // namespace

TEST(SecondTick, RunsItsStepsWithTheTimerOffAndAlwaysTurnsItBackOn) {
  struct Case {
    const char* name;
    bool importOk;
    bool onlyCountdown;
    bool throwInTray;
    QStringList expected;
  };
  const QStringList head{"timer off", "focus", "screen", "tray"};
  const Case cases[] = {
      {"full tick", true, false, false, head + QStringList{"import", "video", "radio", "play", "timer on"}},
      {"import ends the tick", false, false, false, head + QStringList{"import", "timer on"}},
      {"import running", true, true, false,
       head + QStringList{"import", "video", "radio", "countdown", "timer on"}},
      {"exception", true, false, true, head + QStringList{"timer on"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    TickRecorder recorder;
    recorder.importOk = c.importOk;
    recorder.onlyCountdown = c.onlyCountdown;
    recorder.throwInTray = c.throwInTray;
    SecondTick tick(recorder);
    recorder.tick = &tick;
    tick.Run();
    EXPECT_EQ(recorder.calls, c.expected);
    // Also holds after the exception: a tick left busy would make every later Run return at once.
    EXPECT_FALSE(tick.Busy());
    EXPECT_EQ(Log::memory().toText().contains("Exception caught in secondTimerTimer. tray gone"),
              c.throwInTray);
  }
}

TEST(SecondTick, AStopFromInsideAStepEndsTheTickThereAndKeepsTheTimerOffForGood) {
  // The expected lists end with a second "timer off" where a full tick has "timer on".
  const QStringList head{"timer off", "focus"};
  const struct Case {
    const char* closeIn;
    QStringList expected;
  } cases[] = {
      {"screen", head + QStringList{"screen", "timer off"}},
      {"import", head + QStringList{"screen", "tray", "import", "timer off"}},
      {"radio", head + QStringList{"screen", "tray", "import", "video", "radio", "timer off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeIn);
    TickRecorder recorder;
    recorder.closeIn = QString::fromLatin1(c.closeIn);
    SecondTick tick(recorder);
    recorder.tick = &tick;
    tick.Run();
    EXPECT_EQ(recorder.calls, c.expected);
    EXPECT_FALSE(tick.Busy());
    EXPECT_TRUE(tick.Stopped());
    // A timer event still queued finds the tick stopped.
    recorder.calls.clear();
    // Not even "timer off" may be recorded, so the stop is tested before the timer is touched.
    tick.Run();
    EXPECT_TRUE(recorder.calls.isEmpty());
  }
}
