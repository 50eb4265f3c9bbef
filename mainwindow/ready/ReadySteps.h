#pragma once
// What the player does each time start-up completes (the application state
// becomes "Application Ready"): it starts the remote-control server again, logs in to the streaming service, stops counting as a first run, lets the
// playlist manager fill its library view, gives the focus back, opens the first row of the library, lets the key hook hand the
// coin keys their presses, shows the icon bars and, once per news version,
// the news panel. GUI thread only.

class ReadyStepTargets;

class ReadySteps {
 public:
  // targets outlives the steps.
  explicit ReadySteps(ReadyStepTargets& targets) : targets_(targets) {}

  void Run();

  // The stored news version: "InfoVersion" of [TMainForm], -1 when it is no number.
  static int StoredNewsVersion();

 private:
  static void StoreNotFirstRun();
  void ShowNewsOnce();

  ReadyStepTargets& targets_;
};
