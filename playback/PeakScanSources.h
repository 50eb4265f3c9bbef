#pragma once
// What the peak scanner thread reads besides the queue's lists. Set by the main window; every
// member is used on the scanner thread and must be safe there.

class AudioValues;
class MainWindowPresence;
class TAudioHandler;

struct PeakScanSources {
  // The scanner waits until this answers true (the main window has been built); none: it waits.
  const MainWindowPresence* window = nullptr;  // not owned
  TAudioHandler* engine = nullptr;             // measures each pick; not owned
  const AudioValues* values = nullptr;         // the equaliser of a guest pick; not owned
};
