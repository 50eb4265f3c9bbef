#pragma once
// Whether the main window stands: built and not yet cleaned up. The peak
// scanner asks it on its own thread, so an answer must be safe there.

class MainWindowPresence {
 public:
  virtual ~MainWindowPresence() = default;
  virtual bool MainWindowExists() const = 0;
};
