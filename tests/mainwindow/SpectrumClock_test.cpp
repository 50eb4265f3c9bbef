// The spectrum's timer apart from whether the spectrum is on: a resting display is on though its
// timer stands still, a wake starts only a resting one, and a caller that turns the display off
// and back (the lock screen's zoom, a skin change) gets it back as it was.

#include "mainwindow/SpectrumClock.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

enum class State { Off, Ticking, Resting };

void bringTo(SpectrumClock& clock, State state) {
  clock.SetEnabled(state != State::Off);
  if (state == State::Resting) clock.Rest();
}

TEST(SpectrumClockTest, OnIsTickingOrRestingAndAWakeStartsOnlyARestingDisplay) {
  struct Case {
    const char* name;
    State state;
    bool enabled, activeBeforeWake, activeAfterWake;
  };
  const Case cases[] = {
      {"off", State::Off, false, false, false},
      {"ticking", State::Ticking, true, true, true},
      {"resting", State::Resting, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTimer timer;
    timer.setInterval(60);
    SpectrumClock clock(timer);
    bringTo(clock, c.state);
    EXPECT_EQ(clock.Enabled(), c.enabled);
    EXPECT_EQ(timer.isActive(), c.activeBeforeWake);
    clock.Wake();
    EXPECT_EQ(clock.Enabled(), c.enabled);
    EXPECT_EQ(timer.isActive(), c.activeAfterWake);
    EXPECT_FALSE(clock.Resting());
  }
}

// What the lock screen and the skin change do: note whether it is on, turn it off for the work,
// give back what they noted. A display that was on ticks again, so its next frame fits the panel.
TEST(SpectrumClockTest, TurningOffAndBackGivesEachStateBackAndAnOffDisplayStaysOff) {
  for (State state : {State::Off, State::Ticking, State::Resting}) {
    SCOPED_TRACE(int(state));
    QTimer timer;
    SpectrumClock clock(timer);
    bringTo(clock, state);
    const bool wasOn = clock.Enabled();
    clock.SetEnabled(false);
    EXPECT_FALSE(clock.Enabled());
    clock.Wake();  // a song starting meanwhile
    EXPECT_FALSE(timer.isActive()) << "held off while turned off";
    clock.SetEnabled(wasOn);
    EXPECT_EQ(clock.Enabled(), state != State::Off);
    EXPECT_EQ(timer.isActive(), state != State::Off);
  }
}

// A test that steps the display by hand stops the timer itself: nothing may start it behind its
// back, and a hand-stepped frame with nothing to draw does not make it rest (and wake) either.
TEST(SpectrumClockTest, ATimerStoppedFromOutsideIsOffAndStaysOff) {
  for (bool restedBefore : {false, true}) {
    SCOPED_TRACE(restedBefore);
    QTimer timer;
    SpectrumClock clock(timer);
    clock.SetEnabled(true);
    if (restedBefore) {
      clock.Rest();
      timer.start();  // started by hand for a moment
    }
    timer.stop();
    EXPECT_FALSE(clock.Enabled());
    clock.Rest();
    clock.Wake();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(clock.Enabled());
  }
}

}  // namespace
