#pragma once
// Makes the library browser's cover-preloading thread, not yet started; the
// browser starts, stops (RequestStop, else requestInterruption) and joins it.
// Tests give their own; without one the browser makes a TCoverThread.

#include <QThread>
#include <memory>

class CoverThreadFactory {
 public:
  virtual ~CoverThreadFactory() = default;
  virtual std::unique_ptr<QThread> MakeCoverThread() = 0;
};
