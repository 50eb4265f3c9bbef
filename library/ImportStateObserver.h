#pragma once
// Who follows the application state: told of every change on the thread that
// made it (the import thread or the GUI thread).

class ImportStateObserver {
 public:
  virtual ~ImportStateObserver() = default;
  virtual void ImportStateChanged(int from, int to) = 0;
};
