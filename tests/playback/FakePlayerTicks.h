#pragma once
// A stand-in for the window's one-second tick and event loop: records what the playback asked of
// it; a tick runs the play loop's steps when a test gives it the loop.

#include "playback/PlayLoop.h"
#include "playback/PlayerTicks.h"
#include "tests/support/TestStep.h"

class FakePlayerTicks : public PlayerTicks {
 public:
  bool secondTimerOn = true;
  int secondTicks = 0;
  int idleResets = 0;
  // The loop whose steps each RunSecondTick runs, as the window's tick does; null: a tick does nothing.
  PlayLoop* tickLoop = nullptr;
  // Runs for each ProcessEvents.
  TestStep* onProcessEvents = nullptr;

  bool SecondTimerEnabled() override { return secondTimerOn; }
  void DisableSecondTimer() override { secondTimerOn = false; }
  void EnableSecondTimer() override { secondTimerOn = true; }
  void RunSecondTick() override {
    ++secondTicks;
    if (tickLoop) tickLoop->PlaySteps();
  }
  void ProcessEvents() override {
    if (onProcessEvents) onProcessEvents->Run();
  }
  void ResetIdleTime() override { ++idleResets; }
};
