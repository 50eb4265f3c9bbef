#pragma once
// The one-second tick's look at the import: a finished import completes
// start-up and makes the player ready, a missing library starts the first
// full scan, a chosen web cover is stored, and a ready player without a
// checked music root opens the settings on the roots page.

class ImportState;
class ImportStateTarget;

class ImportStateCheck {
 public:
  ImportStateCheck(ImportState& state, ImportStateTarget& target) : state_(state), target_(target) {}

  // False ends the tick.
  bool Run();

 private:
  bool run();
  void completeImport();

  ImportState& state_;
  ImportStateTarget& target_;
};
